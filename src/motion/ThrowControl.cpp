/*
 * Turns a single touch into one throw and decides whether it hits. Update tracks the drag each
 * frame and, in Flick mode, calls ShootOnTarget on release or once the drag leaves its limits;
 * ShootOnTarget reads the meter, sets the launcher's target state and starts its routines. The
 * flag enableTouchBegan ties a touch to at most one throw from Update: it is set when the touch
 * starts and cleared when Update fires.
 */
#include "motion/ThrowControl.h"

#include "motion/BallLauncher.h"
#include "motion/EnergyBarController.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/input/Input.h"

#include <fmt/format.h>

#include <chrono>

namespace kiko {

void ThrowControl::Describe(TypeInfo<ThrowControl>& t) {
    t.Field("timeThreshold", &ThrowControl::timeThreshold);
    t.Field("enableSwipeTouch", &ThrowControl::enableSwipeTouch);
    t.Field("modeAtAwake", &ThrowControl::modeAtAwake);
    t.Field("isFullPathForFlick", &ThrowControl::isFullPathForFlick);
    t.Field("isInputPositionFixed", &ThrowControl::isInputPositionFixed);
    t.Field("inputPositionFixedScreenFactorX", &ThrowControl::inputPositionFixedScreenFactorX);
    t.Field("inputPositionFixedScreenFactorY", &ThrowControl::inputPositionFixedScreenFactorY);
    t.Field("isNextThrowGetting", &ThrowControl::isNextThrowGetting);
    t.Field("gameObjectCurrent", &ThrowControl::gameObjectCurrent);
    t.Method("EnableSwipeTouchControls", &ThrowControl::EnableSwipeTouchControls);
    t.Method("ShootOnTarget", &ThrowControl::ShootOnTarget);
}

void ThrowControl::Awake() {
    if (!instance) instance = this;
}

Vector3 ThrowControl::GetInputPositionFixed() const {
    return {inputPositionFixedScreenFactorX * static_cast<float>(Screen::width()),
            inputPositionFixedScreenFactorY * static_cast<float>(Screen::height()), 0};
}

void ThrowControl::Update() {
    // With no touch or several, the frame ends here and the input flags keep their last values;
    // the time of a running drag still counts, since it is measured from fingerUpTime.
    if (isNextThrowGetting || !gameObjectCurrent || Input::touchCount() != 1) return;
    const Touch touch = Input::GetTouch(0);
    isInputBegan = touch.phase == TouchPhase::Began;
    isInputEnded = touch.phase == TouchPhase::Ended;
    isInputHeldDown = true;
    inputPositionCurrent = isInputPositionFixed ? GetInputPositionFixed() : Vector3(touch.position, 0);
    const Vector2 pointer(Input::mousePosition());
    const DateTime::TimePoint now = DateTime::Now();

    if (isInputBegan && enableSwipeTouch) {
        isTouchForFlick = true;
        enableTouchBegan = true;
        if (isFullPathForFlick) {
            inputPositionPivot = inputPositionCurrent;
            EnergyBarController::instance->AutoFill->SetValue(0);
            fingerDown = fingerUp = pointer;
            fingerUpTime = fingerDownTime = now;
        }
    }
    if (modeAtAwake != Mode::Flick) return;

    // A pivot at the origin counts as not set. Clearing the flag afterwards makes the next check
    // return, so a release cannot fire a second throw through the limits below.
    if (isInputEnded && glm::dot(inputPositionPivot, inputPositionPivot) >= 1e-10f && enableTouchBegan) {
        ShootOnTarget();
        enableTouchBegan = false;
    }
    if (!enableTouchBegan) return;
    fingerDown = pointer;
    // The height is scaled before it is compared: at the default factor of 0.52, a pointer at 60%
    // of the screen height gives 0.312 and the drag goes on, while the limit of 0.45 is reached at
    // about 87%.
    FingerDownValue_Y = inputPositionFixedScreenFactorY * pointer.y / static_cast<float>(Screen::height());
    fingerDownTime = now;
    duration = std::chrono::duration<float>(fingerUpTime - now).count();
    // The drag goes on while the finger stays in the lower band and the time lasts.
    if (FingerDownValue_Y > 0 && FingerDownValue_Y < 0.45f && -duration < timeThreshold) {
        StartRoutine(EnergyBarController::instance->CheckSwipe());
    } else {
        enableTouchBegan = false;
        ShootOnTarget();
    }
    if (!isFullPathForFlick) inputPositionPivot = inputPositionCurrent;
}

void ThrowControl::ShootOnTarget() {
    // Read once, so a change of the meter by the callbacks affects neither the decision nor the
    // log line.
    const float value = EnergyBarController::instance->AutoFill->value();
    BallLauncher& launcher = BallLauncher::instance.Require();
    EnergyFillAmount = value;
    const bool hit = value > 0.35f && value < 0.65f;
    if (onThrow) onThrow(hit);
    if (hit) {
        BallLauncher::TargetState = BallLauncher::targetState::TargetDump1;
        launcher.StartRoutine(launcher.DelayLaunch());
        if (onHit) onHit(*this);
    } else {
        // The + 1 is there so that TargetMiss6 can be drawn too, and the cast relies on the miss
        // states having consecutive values.
        BallLauncher::TargetState = static_cast<BallLauncher::targetState>(
            Random::Range(static_cast<int>(BallLauncher::targetState::TargetMiss1),
                          static_cast<int>(BallLauncher::targetState::TargetMiss6) + 1));
        launcher.StartRoutine(launcher.DelayLaunch());
        StartRoutine(launcher.ResetBallPosition());
    }
    isTouchForFlick = false;
    Log::Info(fmt::format("EnergyBar.fillAmount = {}", value));
}

KIKO_COMPONENT(ThrowControl);

}  // namespace kiko
