#pragma once
// The notice that no rewarded ad is available. Continue undoes whatever ad-funded action was
// pending, as a cancelled ad does (without reporting a cancel), and closes the notice.

#include "platform/engine/Behaviour.h"

namespace kiko {

class NoVideoAlertManager : public Behaviour {
public:
    static void Describe(TypeInfo<NoVideoAlertManager>& t) {
        t.Method("Continue", &NoVideoAlertManager::Continue);
    }

    void Continue();
};

}  // namespace kiko
