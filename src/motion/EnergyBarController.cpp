/*
 * Moves the throw meter from two sides that write the same slider. Update swings it a little each
 * frame, while CheckSwipe overwrites it from the finger's drag, using and updating the touch
 * fields of the ThrowControl singleton. When both run, the swing carries on from the value the
 * drag left.
 */
#include "motion/EnergyBarController.h"

#include "motion/ThrowControl.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace kiko {

void EnergyBarController::Describe(TypeInfo<EnergyBarController>& t) {
    t.Field("AutoFill", &EnergyBarController::AutoFill);
    t.Field("deltaY", &EnergyBarController::deltaY);
    t.Field("increase", &EnergyBarController::increase);
}

void EnergyBarController::Awake() {
    if (!instance) instance = this;
}

void EnergyBarController::Update() {
    Slider& meter = AutoFill.Require();
    const float v = meter.value();
    const float rate = v >= 0.2f && v <= 0.785f ? 1.5f : 0.5f;
    const float step = rate * Time::deltaTime();
    if (!increase) {
        meter.SetValue(v + step);
        if (meter.value() > 0.99f) increase = true;
    } else {
        meter.SetValue(v - step);
        if (meter.value() < 0.01f) increase = false;
    }
}

Routine EnergyBarController::CheckSwipe() {
    ThrowControl& control = ThrowControl::instance.Require();
    const float height = static_cast<float>(Screen::height());
    const float factor = control.inputPositionFixedScreenFactorY;
    const Vector3 pointer = Input::mousePosition();
    control.fingerDown = Vector2(pointer);
    control.FingerDownValue_Y = control.fingerDown.y / height * factor;
    deltaY = control.FingerDownValue_Y - control.fingerUp.y / height * factor;
    // A drag of 0.2 or more fills the meter, and 0.1 sets it to 0.5. A downward drag clamps to 0,
    // and no movement leaves the swing's value alone.
    if (deltaY != 0) AutoFill->SetValue(std::clamp(deltaY * 5, 0.0f, 1.0f));
    co_await NextFrame();
}

KIKO_COMPONENT(EnergyBarController);

}  // namespace kiko
