#include "game/LoadingAnimation.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace kiko {

void LoadingAnimation::Update() {
    Text* label = LoadingText.Get();
    if (!label) return;
    TimePassed += Engine::Current().GetClock().deltaTime;
    // Frames of 1/60 s add up to a hair under 0.4 s and its multiples.
    const double steps = std::floor(TimePassed / TimeBetweenDotsShifts + kTimeEpsilon);
    const int dots = static_cast<int>(std::fmod(steps, 4.0));
    label->text = "Loading" + std::string(static_cast<std::size_t>(dots), '.');
}

KIKO_COMPONENT(LoadingAnimation);

}  // namespace kiko
