#pragma once
// The pause menu, opened by the HUD's pause button with game time stopped: it repeats the level's
// objective, switches music and sound, restarts the level, goes home, and skips the level for a
// rewarded ad (the reward router completes the skip).
//
// The menu holds a stop of game time (GameTimeStop.h) from its creation: its ways out (Resume,
// Home, restart) release it, and so does its destruction (the rewarded skip reloads the scene).
// Whatever opens over or under it (the no-video notice, a cross promotion, an ad break that was
// already open) holds its own stop, so game time stays stopped while the menu is open.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameTimeStop.h"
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
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// A skip ad is pending (the reward router completes or clears it).
        bool SkipLevel = false;
    };
    static ProcessState processState;
    static inline bool& SkipLevel = processState.SkipLevel;

    static void Describe(TypeInfo<PauseListener>& t);

    /// Stops game time, shows the switches and the objective and asks for the pause's static ad.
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

private:
    GameTimeStop m_timeStop;
};

}  // namespace kiko
