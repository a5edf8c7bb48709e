/*
 * Reads the stored selection and dresses the model from it, on enable or when UpdatePlayer is
 * called. One test on the id decides the jacket, the torso and whether the hoodie texture is
 * touched. Jump raises the animation flag and schedules JumpFalse to clear it.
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

void CharacterCustiomizationListener::UpdatePlayer() {
    // The id is checked against `Player` alone, so `PlayerHuddy` must itself hold entries 0 to 2.
    // Id 3 shows the torso, hides the jacket and leaves the hoodie material unchanged.
    const int s = CharactercutsomizationManager::SelectedPlayerWithin(Player.size());
    const auto id = static_cast<std::size_t>(s);
    const bool hoodie = s <= 2;
    torso->SetEnabled(!hoodie);
    Jacket->SetActive(hoodie);
    Material::Edit(PlayerSkinMaterial).mainTexture = Player.at(id);
    if (hoodie) Material::Edit(PlayerHuddyMaterial).mainTexture = PlayerHuddy.at(id);
}

void CharacterCustiomizationListener::Jump() {
    Anim->SetBool("Play", true);
    // The call is scheduled by name, the same string Describe registers, so a rename must change
    // both.
    Invoke("JumpFalse", 1);
}

void CharacterCustiomizationListener::JumpFalse() {
    // The model may have been hidden during the wait; its animator is then left alone.
    if (gameObject().ActiveInHierarchy()) Anim->SetBool("Play", false);
}

KIKO_COMPONENT(CharacterCustiomizationListener);

}  // namespace kiko
