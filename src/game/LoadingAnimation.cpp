#include "game/LoadingAnimation.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace kiko {

void LoadingAnimation::Update() {
    Text* label = LoadingText.Get();
    if (!label) return;
    TimePassed += Time::deltaTime();
    const int dots = static_cast<int>(std::fmod(TimePassed / TimeBetweenDotsShifts, 4.0f));
    label->text = "Loading" + std::string(static_cast<std::size_t>(dots), '.');
}

KIKO_COMPONENT(LoadingAnimation);

}  // namespace kiko
