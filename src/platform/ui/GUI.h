#pragma once
// Immediate-mode drawing from OnGUI: what a component draws in one drawing pass. Headless, the
// labels of the latest pass are kept for prints and tests; the window draws them.

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace kiko {

/// A rectangle in screen pixels from the top-left corner, as drawing passes measure.
struct GUIRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const GUIRect&, const GUIRect&) = default;
};

struct GUIStyle {
    int fontSize = 12;
    bool bold = false;
    Color textColor;
};

struct GUILabel {
    GUIRect rect;
    std::string text;
    GUIStyle style;
};

struct GUI {
    /// Draws `text` in `rect` during the current drawing pass.
    static void Label(const GUIRect& rect, std::string text, const GUIStyle& style);
    /// The labels of the latest drawing pass that drew any (empty once a later frame drew none).
    [[nodiscard]] static const std::vector<GUILabel>& Labels();
};

}  // namespace kiko
