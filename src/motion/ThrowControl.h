#pragma once
// Touch input of the stone throw and the hit decision. In Flick mode a touch that began while
// swipe touch is enabled measures the drag on the meter and fires the throw once: when the finger
// lifts, leaves the lower band of the screen, or holds on past `timeThreshold`. In ClickOrTap mode
// something else (a HUD button bound to ShootOnTarget) fires it. A throw with the meter strictly
// between 0.35 and 0.65 hits the bird and ends the bird-hunt level; any other is a miss at a random miss point, after which the
// stone comes back for another try.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"

#include <array>
#include <functional>

namespace kiko {

class ThrowControl : public Behaviour {
public:
    enum class Mode { Flick = 0, ClickOrTap = 1 };
    friend constexpr auto EnumNames(Mode) {
        return std::to_array<EnumEntry<Mode>>({{Mode::Flick, "Flick"}, {Mode::ClickOrTap, "ClickOrTap"}});
    }

    /// The first throw control created.
    static inline Ref<ThrowControl> instance;
    /// What a throw asks of the game above this folder, filled at every engine's start: its sounds
    /// (`hit`: it hit the bird), and, for a hit, the end of the bird hunt as a routine of `thrower`.
    static inline std::function<void(bool hit)> onThrow;
    static inline std::function<void(ThrowControl& thrower)> onHit;

    /// Seconds a drag may last before the throw fires.
    float timeThreshold = 10;
    bool enableSwipeTouch = false;
    /// A touch has begun and no throw has fired for it yet.
    bool enableTouchBegan = false;
    /// The pointer now / at the touch's start, in screen pixels.
    Vector2 fingerDown{0, 0};
    Vector2 fingerUp{0, 0};
    DateTime::TimePoint fingerDownTime{};
    DateTime::TimePoint fingerUpTime{};
    /// The meter's value at the last throw.
    float EnergyFillAmount = 0;
    /// (touch start − now) in seconds: zero or negative.
    float duration = 0;
    /// The pointer's height as a fraction of the screen height × inputPositionFixedScreenFactorY.
    float FingerDownValue_Y = 0;
    Mode modeAtAwake = Mode::ClickOrTap;
    bool isTouchForFlick = false;
    /// Take the gesture's pivot once at the touch's start (else follow the finger).
    bool isFullPathForFlick = true;
    bool isInputPositionFixed = false;
    float inputPositionFixedScreenFactorX = 0.48f;
    float inputPositionFixedScreenFactorY = 0.52f;
    /// Input is ignored while set.
    bool isNextThrowGetting = false;
    /// The stone; input is ignored while it is missing.
    Ref<GameObject> gameObjectCurrent;
    bool isInputBegan = false;
    bool isInputEnded = false;
    bool isInputHeldDown = false;
    Vector3 inputPositionCurrent{0, 0, 0};
    Vector3 inputPositionPivot{0, 0, 0};

    static void Describe(TypeInfo<ThrowControl>& t);

    void Awake() override;
    /// The touch handling of this frame.
    void Update() override;
    void EnableSwipeTouchControls() { enableSwipeTouch = true; }
    /// Fires the throw with the meter as it stands.
    void ShootOnTarget();
    /// The fixed input point in screen pixels.
    [[nodiscard]] Vector3 GetInputPositionFixed() const;
};

}  // namespace kiko
