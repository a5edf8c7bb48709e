#pragma once
// The mapping between the device's screen, in whose pixels the UI model and the input speak
// ((0, 0) at the bottom left), and the window, in whose pixels drawing happens ((0, 0) at the
// top left). The screen is scaled uniformly to fit the window and centred in it; the bands left
// over show nothing. Drawing and input use this one mapping, so a press lands where it is drawn.

#include "platform/engine/Math.h"

#include <optional>

namespace kiko::window {

struct Canvas {
    /// The device's screen in its pixels.
    float screenWidth = 1920;
    float screenHeight = 1080;
    /// The window's drawable area in pixels.
    float windowWidth = 1280;
    float windowHeight = 720;

    /// Window pixels per screen pixel.
    [[nodiscard]] float Scale() const;
    /// The screen's top-left corner in the window, and its size there.
    [[nodiscard]] Vector2 Origin() const;
    [[nodiscard]] Vector2 Size() const { return Vector2(screenWidth, screenHeight) * Scale(); }

    /// A screen point (bottom-left origin) in window pixels (top-left origin).
    [[nodiscard]] Vector2 ToWindow(Vector2 screen) const;
    /// A window point on the screen, or nothing when it lies in the bands beside it.
    [[nodiscard]] std::optional<Vector2> ToScreen(Vector2 window) const;
    /// A window point moved onto the nearest point of the screen.
    [[nodiscard]] Vector2 ToScreenClamped(Vector2 window) const;
};

}  // namespace kiko::window
