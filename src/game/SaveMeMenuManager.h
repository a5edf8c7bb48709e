#pragma once
// The save-me offer of the bridge run: continue with one life for a rewarded ad, or give up after
// 13 s of game time (the run counts as failed). One at a time: a second one removes itself. It
// closes itself as soon as a level-complete menu is up.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Button.h"

namespace kiko {

class SaveMeMenuManager : public Behaviour {
public:
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// A continue ad is pending (the reward router completes or clears it).
        bool _SaveMe = false;
    };
    static ProcessState processState;
    static inline bool& _SaveMe = processState._SaveMe;
    /// The open save-me menu.
    static inline Ref<SaveMeMenuManager> instance;
    Ref<Button> saveButton;

    static void Describe(TypeInfo<SaveMeMenuManager>& t);

    /// Registers and schedules the timeout, or removes itself when another one is open.
    void Awake() override;
    /// Closes once a level-complete menu exists.
    void Update() override;
    void OnDestroy() override;

    /// Asks for the continue ad; the timeout is cancelled while the ad decides.
    void SaveMe();
    /// The offer ran out: the run ends as failed.
    void HideThisGameObject();

private:
    bool m_duplicate = false;
};

}  // namespace kiko
