#pragma once
// A frame-rate readout on the text label of its object: the mean of the per-frame rates over
// each window of `updateInterval` seconds of game time, shown as "FPS = 59.94". Frames of a
// paused game (time scale 0) have no rate and are not counted.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

namespace kiko {

class FPSTest : public Behaviour {
public:
    /// Seconds of game time per reading.
    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float fpsRate = 0;
    /// No effect.
    float totalTime = 0;
    float timeleft = 0;
    Ref<Text> txt;

    static void Describe(TypeInfo<FPSTest>& t) { t.Field("updateInterval", &FPSTest::updateInterval); }

    /// Finds the label, asks for 60 frames per second and opens the first window.
    void Start() override;
    void Update() override;
};

}  // namespace kiko
