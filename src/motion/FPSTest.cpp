/*
 * Sums the rates of single frames and writes their mean to the label when the countdown runs out,
 * then resets sum, count and countdown together for the next window.
 */
#include "motion/FPSTest.h"

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace kiko {

void FPSTest::Start() {
    txt = gameObject().GetComponent<Text>();
    Application::SetTargetFrameRate(60);
    timeleft = updateInterval;
}

void FPSTest::Update() {
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    timeleft -= dt;
    // Dividing by the time scale's own effect recovers the real rate: at half speed a 60 fps frame
    // has dt = 1/120, and 0.5 / (1/120) = 60.
    accum += Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0) return;
    fpsRate = accum / static_cast<float>(frames);
    txt->text = fmt::format("FPS = {:.2f}", fpsRate);
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

KIKO_COMPONENT(FPSTest);

}  // namespace kiko
