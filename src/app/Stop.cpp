/*
 * Turns a stop signal into an orderly end of the run: the handler only stores the signal's number,
 * and StepFrame, which RunFrames also goes through, looks at it after the engine's frame and
 * throws Stopped. One frame counter, kept for the whole process, serves both the forced kill and
 * the frame limit, which stores the same number a real SIGTERM would.
 */
#include "app/Stop.h"

#include <csignal>

namespace kiko::app {
namespace {

volatile std::sig_atomic_t g_signal = 0;
std::int64_t g_framesRun = 0;
std::int64_t g_killFrame = 0;
std::int64_t g_stopFrame = 0;

extern "C" void OnStopSignal(int signal) { g_signal = signal; }

// Real time below this is a rounding error of the summed frame durations.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // a blocking read of the script returns, so the stop is seen
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return g_signal; }

void ThrowIfStopped() {
    if (const int signal = g_signal) throw Stopped{signal};
}

void KillAfterFrame(std::int64_t frame) { g_killFrame = frame; }

void StopAfterFrames(std::int64_t frames) {
    g_signal = 0;
    // With 100 frames already run, a limit of 50 gives 150; 0 means no limit.
    g_stopFrame = frames > 0 ? g_framesRun + frames : 0;
}

void StepFrame(Engine& engine, double frameSeconds) {
    engine.Frame(frameSeconds);
    if (++g_framesRun == g_killFrame) raise(SIGKILL);
    if (g_stopFrame != 0 && g_framesRun >= g_stopFrame) g_signal = SIGTERM;
    ThrowIfStopped();
}

void RunFrames(Engine& engine, double seconds, double frameSeconds, const std::function<void()>& afterFrame) {
    const double end = engine.GetClock().realtime + seconds;
    while (engine.GetClock().realtime + kTimeEpsilon < end) {
        StepFrame(engine, frameSeconds);
        if (afterFrame) afterFrame();
    }
}

}  // namespace kiko::app
