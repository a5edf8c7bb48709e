#pragma once
// The engine's clocks, as the frame loop advances them.

#include <cstdint>

namespace kiko {

struct FrameClock {
    double time = 0;            // game time at the start of this frame
    double deltaTime = 0;       // scaled duration of this frame, at most maximumDeltaTime
    double unscaledDeltaTime = 0;
    double realtime = 0;        // real seconds since start-up
    double timeScale = 1;       // in force: 0 while a GameTimeStop holds game time
    double runningTime = 0;     // real seconds of the frames in which no GameTimeStop was held
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;       // game time of the physics step that runs (or ran last)
    double maximumDeltaTime = 1.0 / 3.0;
    std::int64_t frameCount = 0;
    std::int64_t physicsSteps = 0;
    bool inFixedStep = false;
};

/// Tolerance for comparing accumulated clocks with due times: frames of 1/60 s add up to a hair
/// under whole seconds.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace kiko
