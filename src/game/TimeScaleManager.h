#pragma once
// A marker component that scenes may carry; it holds nothing and does nothing, not even when it
// is destroyed. The time scale's ownership is written down in PauseListener.h.

#include "platform/engine/Behaviour.h"

namespace kiko {

class TimeScaleManager : public Behaviour {
public:
    static void Describe(TypeInfo<TimeScaleManager>& /*t*/) {}
};

}  // namespace kiko
