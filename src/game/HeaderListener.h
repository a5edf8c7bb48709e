#pragma once
// The coin counter of the header menu.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

namespace kiko {

class HeaderListener : public Behaviour {
public:
    Ref<Text> Coins;
    static inline Ref<HeaderListener> Instance;

    static void Describe(TypeInfo<HeaderListener>& t) {
        t.Field("Coins", &HeaderListener::Coins);
        t.Method("UpdateHeader", &HeaderListener::UpdateHeader);
    }

    void Awake() override;
    /// Shows the coin balance; called after every coin change made while the header is shown.
    void UpdateHeader();
};

}  // namespace kiko
