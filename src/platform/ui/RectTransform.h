#pragma once
// The rectangle of a UI object. Screen space is pixels with (0, 0) at the bottom left. The
// rectangle is `sizeDelta` wide and high around its centre (the pivot). Where it lies on the
// screen comes from the object and its ancestors, each contributing, innermost first, its own
// scale (times `Canvas::scaleFactor` on a canvas), its rotation, then its local position plus,
// on a RectTransform, its `anchoredPosition`. So without rotations or scales a child's
// anchoredPosition is an offset from its parent's centre:
//   Hud       position (0, 0),  anchoredPosition (960, 540)  → centre (960, 540)
//   Hud/Jump  position (0, 0),  anchoredPosition (750, -300) → centre (1710, 240)
// and a child put under a rectangle with `Transform::SetParent(&parent, false)` keeps its local
// position, rotation and scale, which are then relative to the parent's centre. Last the
// reference screen is laid onto the actual one (see Canvas).

#include "platform/engine/Behaviour.h"

#include <array>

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

/// Corners of a rectangle: bottom left, top left, top right, bottom right.
using RectCorners = std::array<Vector3, 4>;

class RectTransform : public Behaviour {
public:
    /// Offset of the rectangle's centre, in the parent's units, added to the local position.
    Vector2 anchoredPosition{0, 0};
    /// Width and height in the object's own units (pixels at scale 1).
    Vector2 sizeDelta{100, 100};
    /// Covers the whole screen, notches and the bands beside the laid-out reference screen
    /// included, wherever its parents put it: a menu's backdrop.
    bool fillScreen = false;

    static void Describe(TypeInfo<RectTransform>& t) {
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
        t.Field("fillScreen", &RectTransform::fillScreen);
    }

    /// The corners around the centre in the rectangle's own space (before its own scale and
    /// rotation): (±width/2, ±height/2, 0).
    [[nodiscard]] RectCorners GetLocalCorners() const;
    /// The corners on the screen (z is the depth, 0 for flat UI).
    [[nodiscard]] RectCorners GetWorldCorners() const;
    /// The screen area the rectangle covers: the bounds of its world corners.
    [[nodiscard]] Rect WorldRect() const;
};

/// The root of a UI tree; its scale factor scales everything below it on the screen (the
/// screen's dpi over the layout's). The UI is laid out for a reference screen of
/// kReferenceResolution pixels; on the actual screen that layout is scaled uniformly to fit the
/// safe area (the part clear of notches and rounded corners) and centred in it, so positions in
/// templates and scripts are reference pixels, and those on a 1920 × 1080 screen are screen pixels. The UI under a canvas of a higher sorting order lies above
/// that of a lower one, drawn over it and hit first by the pointer, wherever either sits in the
/// hierarchy; within one order, later in hierarchy order lies above.
class Canvas : public Behaviour {
public:
    static constexpr Vector2 kReferenceResolution{1920, 1080};

    float scaleFactor = 1;
    int sortingOrder = 0;

    static void Describe(TypeInfo<Canvas>& t) {
        t.Field("scaleFactor", &Canvas::scaleFactor);
        t.Field("sortingOrder", &Canvas::sortingOrder);
    }
};

/// The sorting order of the nearest enabled canvas on `object` or above it; 0 without one.
[[nodiscard]] int SortingOrderOf(const GameObject& object);

}  // namespace kiko
