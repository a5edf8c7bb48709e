#pragma once
// The settings menu, opened over the main menu: music, sound effects and typing sounds, each
// shown as a pair of on/off icons, and the way to the reset of the activities.

#include "platform/engine/Behaviour.h"

namespace kiko {

class SettingsManager : public Behaviour {
public:
    Ref<GameObject> SoundOn;
    Ref<GameObject> SoundOff;
    Ref<GameObject> MusicOn;
    Ref<GameObject> MusicOff;
    Ref<GameObject> TypeSoundOn;
    Ref<GameObject> TypeSoundOff;

    static void Describe(TypeInfo<SettingsManager>& t);

    void Awake() override;
    /// Shows each switch's on icon when its stored value is 1, its off icon otherwise.
    void SetUI();
    /// Flips the music switch and starts or stops the music at once.
    void MusicClickListener();
    void SoundClickListener();
    void TypeWriterSound();
    /// Opens the reset confirmation on top.
    void Reset();
    /// Closes the settings; the main menu below stays.
    void BackButtonClicked();
};

}  // namespace kiko
