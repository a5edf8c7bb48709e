/*
 * Converts points between the device's screen and the window by one uniform scale, a centring
 * origin and a flip of y.
 */
#include "platform/window/Canvas.h"

#include <algorithm>

namespace kiko::window {

float Canvas::Scale() const {
    // A screen without area would divide by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    // The smaller ratio fits both ways: 1920x1080 in a 1280x960 window scales by 2/3 to 1280x720,
    // and Origin then leaves bands of 120 above and below.
    return std::min(windowWidth / screenWidth, windowHeight / screenHeight);
}

Vector2 Canvas::Origin() const {
    const Vector2 size = Size();
    return {(windowWidth - size.x) / 2, (windowHeight - size.y) / 2};
}

Vector2 Canvas::ToWindow(Vector2 screen) const {
    const float scale = Scale();
    const Vector2 origin = Origin();
    return {origin.x + screen.x * scale, origin.y + (screenHeight - screen.y) * scale};
}

Vector2 Canvas::ToScreenClamped(Vector2 window) const {
    const float scale = Scale();
    const Vector2 origin = Origin();
    const float x = (window.x - origin.x) / scale;
    const float y = screenHeight - (window.y - origin.y) / scale;
    return {std::clamp(x, 0.0f, screenWidth), std::clamp(y, 0.0f, screenHeight)};
}

std::optional<Vector2> Canvas::ToScreen(Vector2 window) const {
    const Vector2 origin = Origin();
    const Vector2 size = Size();
    // Points exactly on the edge still count as on the screen.
    if (window.x < origin.x || window.y < origin.y || window.x > origin.x + size.x || window.y > origin.y + size.y)
        return std::nullopt;
    return ToScreenClamped(window);
}

}  // namespace kiko::window
