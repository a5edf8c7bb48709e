#pragma once
// The pause menu, opened by the HUD's pause button with game time stopped: it repeats the level's
// objective, switches music and sound, restarts the level, goes home, and skips the level for a
// rewarded ad (the reward router completes the skip).
//
// Who owns the time scale: whoever sets it to 0 gives it back when it closes, restoring the value
// that was in force when it opened. The pause menu is the bottom owner of a stopped game: the
// pause button stops time as it opens the menu, and only the menu's ways out (Resume, Home,
// restart, and the rewarded skip through the router) set it back to 1. Whatever opens over the
// pause menu (the no-video notice, a cross promotion, the skip's ad, which pauses the whole app)
// therefore leaves game time stopped when it closes while the menu is still open.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace kiko {

class PauseListener : public Behaviour {
public:
    /// The two icons of each switch.
    Ref<GameObject> SoundOn;
    Ref<GameObject> SoundOff;
    Ref<GameObject> MusicOn;
    Ref<GameObject> MusicOff;
    Ref<GameObject> SkipLevelButton;
    Ref<Text> Objective;
    /// The objective of each level, by level index, from the level catalogue.
    std::vector<std::string> LevelObjective;
    /// A skip ad is pending (the reward router completes or clears it).
    static inline bool SkipLevel = false;

    static void Describe(TypeInfo<PauseListener>& t);

    /// Shows the switches and the objective and asks for the pause's static ad.
    void Awake() override;
    /// The skip button only below the last level; each switch's icons from the stored switch.
    void SetUI();

    void Resume();
    void Home();
    void restart();
    void SoundClickListener();
    void MusicClickListener();
    /// Asks for a rewarded ad to skip the level; a second press while one is pending does nothing.
    void SkipLevelListener();
};

}  // namespace kiko
