#pragma once
// Puts the selected character's outfit on a heroine model: swaps the main textures of the shared
// skin and hoodie materials (so every renderer using them shows it), shows the hoodie for
// characters 0 to 2 and the bare torso for the others, and makes the model jump for joy.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/ModelPicture.h"

#include <vector>

namespace kiko {

class CharacterCustiomizationListener : public Behaviour {
public:
    Asset<Material> PlayerSkinMaterial;
    Asset<Material> PlayerHuddyMaterial;
    /// Skin and hoodie textures, indexed by character id (the hoodie ones for ids 0 to 2).
    std::vector<Asset<Texture>> Player;
    std::vector<Asset<Texture>> PlayerHuddy;
    Ref<GameObject> Jacket;
    Ref<MeshRenderer> torso;
    Ref<Animator> Anim;

    static void Describe(TypeInfo<CharacterCustiomizationListener>& t);

    void OnEnable() override;
    /// Dresses the model in the selected character's outfit.
    void UpdatePlayer();
    /// Makes `picture` a picture of this model in character `id`'s outfit, whatever it wears.
    void Dress(ModelPicture& picture, int id);
    /// "Play" on, and off again after 1 s of game time.
    void Jump();
    void JumpFalse();

private:
    /// Character `id`'s outfit: the hoodie or the bare torso, and the textures they wear.
    struct Outfit {
        bool hoodie = false;
        const Asset<Texture>* skin = nullptr;
        const Asset<Texture>* huddy = nullptr;
    };
    [[nodiscard]] Outfit OutfitOf(int id) const;
};

}  // namespace kiko
