#pragma once
// The animated "Loading" label: zero to three dots, one step per `TimeBetweenDotsShifts` seconds
// of game time (so the dots stop while the game is paused). Time adds up in double precision, so
// that each step comes on the frame that reaches it.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

namespace kiko {

class LoadingAnimation : public Behaviour {
public:
    Ref<Text> LoadingText;
    double TimeBetweenDotsShifts = 0.4;
    double TimePassed = 0;

    static void Describe(TypeInfo<LoadingAnimation>& t) {
        t.Field("LoadingText", &LoadingAnimation::LoadingText);
        t.Field("TimeBetweenDotsShifts", &LoadingAnimation::TimeBetweenDotsShifts);
        t.Field("TimePassed", &LoadingAnimation::TimePassed);
    }

    void Update() override;
};

}  // namespace kiko
