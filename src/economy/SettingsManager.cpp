/*
 * Shows three stored on/off switches as pairs of icons and flips them on request. Each click
 * listener writes the new value first and calls SetUI last; SetUI reads all three values back, so
 * the icons follow what was stored and no copy is kept here.
 */
#include "economy/SettingsManager.h"

#include "game/AudioManager.h"
#include "game/MenuManager.h"
#include "shared/GameConstants.h"
#include "story/UIStoryTeller.h"

namespace kiko {

void SettingsManager::Describe(TypeInfo<SettingsManager>& t) {
    t.Field("SoundOn", &SettingsManager::SoundOn);
    t.Field("SoundOff", &SettingsManager::SoundOff);
    t.Field("MusicOn", &SettingsManager::MusicOn);
    t.Field("MusicOff", &SettingsManager::MusicOff);
    t.Field("TypeSoundOn", &SettingsManager::TypeSoundOn);
    t.Field("TypeSoundOff", &SettingsManager::TypeSoundOff);
    t.Method("MusicClickListener", &SettingsManager::MusicClickListener);
    t.Method("SoundClickListener", &SettingsManager::SoundClickListener);
    t.Method("TypeWriterSound", &SettingsManager::TypeWriterSound);
    t.Method("Reset", &SettingsManager::Reset);
    t.Method("BackButtonClicked", &SettingsManager::BackButtonClicked);
}

void SettingsManager::Awake() { SetUI(); }

// Sets both icons of a pair on every call, so it need not know which one was showing before.
void SettingsManager::SetUI() {
    auto show = [](GameObject& on, GameObject& off, bool isOn) {
        on.SetActive(isOn);
        off.SetActive(!isOn);
    };
    show(*MusicOn, *MusicOff, GameConstants::GetMusic() == 1);
    show(*SoundOn, *SoundOff, GameConstants::GetSound() == 1);
    show(*TypeSoundOn, *TypeSoundOff, UIStoryTeller::GetTyping() == 1);
}

void SettingsManager::MusicClickListener() {
    // Comparing with 1 keeps the flip two-valued: 1 turns off, and 0 or anything else turns on.
    GameConstants::SetMusic(GameConstants::GetMusic() != 1);
    AudioManager::Instance->PlayBGMusic();
    SetUI();
}

void SettingsManager::SoundClickListener() {
    GameConstants::SetSound(GameConstants::GetSound() != 1);
    // The new value is already stored when the click sound is requested.
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    SetUI();
}

void SettingsManager::TypeWriterSound() {
    UIStoryTeller::SetTyping(UIStoryTeller::GetTyping() != 1);
    SetUI();
}

void SettingsManager::Reset() { MenuManager::Instance->InstantiateMenu(MenuManager::Instance->ResetActivites); }

void SettingsManager::BackButtonClicked() { Destroy(gameObject()); }

KIKO_COMPONENT(SettingsManager);

}  // namespace kiko
