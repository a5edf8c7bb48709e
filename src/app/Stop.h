#pragma once
// Stopping a run from outside: SIGINT and SIGTERM are caught, and the run stops between two
// frames by unwinding, so that the profile is closed as at a normal end (a --fresh one removed)
// and the program exits with the conventional status 128 + the signal's number.

#include "platform/engine/Engine.h"

namespace kiko::app {

/// Thrown between frames once a stop signal has come; caught by main.
struct Stopped {
    int signal;
};

/// Catches SIGINT and SIGTERM from now on (without restarting interrupted reads).
void CatchStopSignals();
/// The stop signal caught so far, or 0.
[[nodiscard]] int StopSignal();
/// Throws Stopped when a stop signal has come.
void ThrowIfStopped();

/// Ends the process with SIGKILL, as a crash would (no handler, no exit code run), right after
/// the `frame`-th frame that StepFrame runs from the start of the process (frames while the app
/// is paused count too); 0 never.
void KillAfterFrame(std::int64_t frame);

/// Stops the run as SIGTERM would (Stopped thrown between frames) once `frames` more frames have
/// run, clearing a stop that came before; 0 never. For a process that runs one bounded script
/// after another (the fuzz target of scenario runs).
void StopAfterFrames(std::int64_t frames);

/// Runs one frame of `frameSeconds`, then checks for a stop signal.
void StepFrame(Engine& engine, double frameSeconds);
/// Runs frames until `seconds` of real time have passed (as Engine::RunFor), checking for a stop
/// signal after each; `afterFrame` (when set) runs after each frame.
void RunFrames(Engine& engine, double seconds, double frameSeconds, const std::function<void()>& afterFrame = {});

}  // namespace kiko::app
