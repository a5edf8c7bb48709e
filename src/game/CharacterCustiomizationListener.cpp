/*
 * Dresses a heroine model in a character's outfit, either on the live model or in a separate
 * picture of it. Both paths take their choices from OutfitOf, so the hoodie rule lives in one
 * place. UpdatePlayer writes the selected outfit to the shared materials, while Dress hands the
 * same kind of settings to a ModelPicture and leaves those materials alone.
 */
#include "game/CharacterCustiomizationListener.h"

#include "game/CharactercutsomizationManager.h"

namespace kiko {

void CharacterCustiomizationListener::Describe(TypeInfo<CharacterCustiomizationListener>& t) {
    t.Field("PlayerSkinMaterial", &CharacterCustiomizationListener::PlayerSkinMaterial);
    t.Field("PlayerHuddyMaterial", &CharacterCustiomizationListener::PlayerHuddyMaterial);
    t.Field("Player", &CharacterCustiomizationListener::Player);
    t.Field("PlayerHuddy", &CharacterCustiomizationListener::PlayerHuddy);
    t.Field("Jacket", &CharacterCustiomizationListener::Jacket);
    t.Field("torso", &CharacterCustiomizationListener::torso);
    t.Field("Anim", &CharacterCustiomizationListener::Anim);
    t.Method("UpdatePlayer", &CharacterCustiomizationListener::UpdatePlayer);
    t.Method("Jump", &CharacterCustiomizationListener::Jump);
    t.Method("JumpFalse", &CharacterCustiomizationListener::JumpFalse);
}

void CharacterCustiomizationListener::OnEnable() { UpdatePlayer(); }

CharacterCustiomizationListener::Outfit CharacterCustiomizationListener::OutfitOf(int id) const {
    const auto at = static_cast<std::size_t>(id);
    Outfit outfit;
    // Id 2 gets a hoodie and both textures; id 3 gets the bare torso and a null `huddy`, which
    // callers must check. `at` throws for an id outside the lists, and a negative id becomes a
    // huge index that throws too.
    outfit.hoodie = id <= 2;
    outfit.skin = &Player.at(at);
    if (outfit.hoodie) outfit.huddy = &PlayerHuddy.at(at);
    return outfit;
}

void CharacterCustiomizationListener::UpdatePlayer() {
    // An out-of-range selection comes back as 0, so the lookup fails only if `Player` is empty.
    const Outfit outfit = OutfitOf(CharactercutsomizationManager::SelectedPlayerWithin(Player.size()));
    torso->SetEnabled(!outfit.hoodie);
    Jacket->SetActive(outfit.hoodie);
    Material::Edit(PlayerSkinMaterial).mainTexture = *outfit.skin;
    if (outfit.huddy) Material::Edit(PlayerHuddyMaterial).mainTexture = *outfit.huddy;
}

void CharacterCustiomizationListener::Dress(ModelPicture& picture, int id) {
    // An unknown id leaves the picture as it was instead of throwing from OutfitOf.
    if (id < 0 || static_cast<std::size_t>(id) >= Player.size()) return;
    const Outfit outfit = OutfitOf(id);
    picture.SetSubject(&gameObject());
    picture.SetShown(torso->gameObject(), !outfit.hoodie);
    picture.SetShown(*Jacket, outfit.hoodie);
    picture.SetTexture(PlayerSkinMaterial, *outfit.skin);
    if (outfit.huddy) picture.SetTexture(PlayerHuddyMaterial, *outfit.huddy);
}

void CharacterCustiomizationListener::Jump() {
    Anim->SetBool("Play", true);
    Invoke("JumpFalse", 1);
}

void CharacterCustiomizationListener::JumpFalse() {
    // The model may have been hidden during the delay, so the animator is touched only while the
    // object is active.
    if (gameObject().ActiveInHierarchy()) Anim->SetBool("Play", false);
}

KIKO_COMPONENT(CharacterCustiomizationListener);

}  // namespace kiko
