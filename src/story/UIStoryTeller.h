#pragma once
// The story teller's switches in the preference store. (The story pages themselves are not built
// yet; this holds the typing-sound switch that the audio manager and the settings read.)

#include "platform/engine/Behaviour.h"

namespace kiko {

class UIStoryTeller : public Behaviour {
public:
    /// "TYPINGSOUNDS": 1 plays a keystroke per typed character; default 0.
    static int GetTyping();
    static void SetTyping(int i);
};

}  // namespace kiko
