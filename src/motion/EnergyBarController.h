#pragma once
// The stone-throw power meter: a HUD slider that swings up and down on its own, and the drag
// measurement that sets it from how far the finger moved up since the touch began.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Slider.h"

namespace kiko {

class EnergyBarController : public Behaviour {
public:
    /// The first meter created.
    static inline Ref<EnergyBarController> instance;

    /// The meter, 0 to 1.
    Ref<Slider> AutoFill;
    /// The last upward drag, as a scaled fraction of the screen height.
    float deltaY = 0;
    /// True while the meter is falling.
    bool increase = false;

    static void Describe(TypeInfo<EnergyBarController>& t);

    void Awake() override;
    /// The swing: 1.5 per second in the middle band (0.2 to 0.785), 0.5 per second outside it,
    /// turning above 0.99 and below 0.01.
    void Update() override;
    /// One drag measurement against ThrowControl's touch start; lasts one frame.
    Routine CheckSwipe();
};

}  // namespace kiko
