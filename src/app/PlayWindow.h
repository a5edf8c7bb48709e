#pragma once
// `kiko play`: the game in a desktop window, on the wall clock with vsync, played with keyboard
// and mouse; or, with a script, the scenario driver's frames shown in the window, with
// screenshots for QA.

#include "app/Session.h"

#include <optional>
#include <string>

namespace kiko::app {

struct PlayOptions {
    /// A scenario script to run in the window; empty: the player plays.
    std::string script;
    /// Where the last frame goes as a PNG; empty: nowhere.
    std::string screenshot;
    /// Ends the game after this many real seconds; none: when the window is closed.
    std::optional<double> seconds;
    /// The built-in player plays (as `kiko story` does, good choices, ads watched).
    bool autoplay = false;
    /// Opens no sound device.
    bool mute = false;
};

/// The phone's back button (Escape in the window): presses the pause button of the gameplay HUD
/// that is showing, if any.
void PressBackButton(Engine& engine);

/// Plays; returns the exit status (1 without a display, with one line saying so).
int RunPlay(const Options& options, const PlayOptions& play);

}  // namespace kiko::app
