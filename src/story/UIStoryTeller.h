#pragma once
// The story teller's switches in the preference store, its registration and the flag its line
// typewriter raises when a line was read. (The story pages themselves are not built yet.)

#include "platform/engine/Behaviour.h"

namespace kiko {

class UIStoryTeller : public Behaviour {
public:
    /// The story teller of the scene (the latest created).
    static inline Ref<UIStoryTeller> Instance;

    /// Set by the line typewriter 2 s after a line was typed.
    bool StatementCompleted = false;

    void Awake() override { Instance = this; }

    /// "TYPINGSOUNDS": 1 plays a keystroke per typed character; default 0.
    static int GetTyping();
    static void SetTyping(int i);
};

}  // namespace kiko
