#pragma once
// The screen rectangle of a UI object, for hit tests. Screen space is pixels with (0, 0) at the
// bottom left. The rectangle is `sizeDelta` wide and high, centred on the object's world position
// (x, y) moved by its `anchoredPosition` and by those of the RectTransforms above it, so a child's
// anchoredPosition is an offset from its parent's centre:
//   Hud       position (0, 0),  anchoredPosition (960, 540)  → centre (960, 540)
//   Hud/Jump  position (0, 0),  anchoredPosition (750, -300) → centre (1710, 240)
// Rotation and scale do not change the rectangle.

#include "platform/engine/Behaviour.h"

namespace kiko {

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] float xMin() const { return x; }
    [[nodiscard]] float yMin() const { return y; }
    [[nodiscard]] float xMax() const { return x + width; }
    [[nodiscard]] float yMax() const { return y + height; }
    [[nodiscard]] Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// True for points inside or on the edge.
    [[nodiscard]] bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Behaviour {
public:
    /// Offset of the rectangle's centre, in pixels, added to those of the RectTransforms above.
    Vector2 anchoredPosition{0, 0};
    /// Width and height in pixels.
    Vector2 sizeDelta{100, 100};

    static void Describe(TypeInfo<RectTransform>& t) {
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
    }

    /// The rectangle on the screen.
    [[nodiscard]] Rect WorldRect() const;
};

}  // namespace kiko
