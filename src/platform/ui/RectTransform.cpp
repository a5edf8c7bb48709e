/*
 * Turns nested UI rectangles into screen corners, bounds and a sorting order. GetWorldCorners
 * combines the matrices from the object up to its root and then applies the screen layout;
 * WorldRect takes the bounds of that. Nothing is cached here, so each call walks the parents again
 * and sees their present state.
 */
#include "platform/ui/RectTransform.h"

#include "platform/device/Device.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace kiko {
namespace {

// The object's placement in its parent's space (see the header for the order).
glm::mat4 LocalMatrix(const Transform& t) {
    const GameObject& object = t.Owner();
    Vector3 position = t.LocalPosition();
    Vector3 scale = t.LocalScale();
    if (const auto* rect = object.GetComponent<RectTransform>()) position += Vector3(rect->anchoredPosition, 0);
    if (const auto* canvas = object.GetComponent<Canvas>()) scale *= canvas->scaleFactor;
    // Read right to left: scale, rotate, then move. The object's own scale therefore never
    // stretches its own offset, only those of its children.
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1), scale);
}

// The reference screen laid onto the actual one: scaled uniformly to fit its safe area and
// centred there (the identity on a 1920 × 1080 screen without notches).
glm::mat4 ScreenLayout() {
    const ScreenRect safe = Screen::safeArea();
    const Vector2 reference = Canvas::kReferenceResolution;
    // Without a usable area the scale would be zero or negative, so the layout is left as it is.
    if (safe.width <= 0 || safe.height <= 0) return glm::mat4(1);
    // The smaller ratio makes both sides fit. A safe area of 2400 × 1080 at (0, 0) gives min(1.25,
    // 1) = 1 and an offset of (240, 0), leaving equal bands left and right.
    const float scale = std::min(safe.width / reference.x, safe.height / reference.y);
    const Vector2 offset = Vector2(safe.x + safe.width / 2, safe.y + safe.height / 2) - reference / 2.0f * scale;
    return glm::translate(glm::mat4(1), Vector3(offset, 0)) * glm::scale(glm::mat4(1), Vector3(scale, scale, 1));
}

}  // namespace

RectCorners RectTransform::GetLocalCorners() const {
    const float w = sizeDelta.x / 2;
    const float h = sizeDelta.y / 2;
    return {Vector3(-w, -h, 0), Vector3(-w, h, 0), Vector3(w, h, 0), Vector3(w, -h, 0)};
}

RectCorners RectTransform::GetWorldCorners() const {
    if (fillScreen) {
        const auto w = static_cast<float>(Screen::width());
        const auto h = static_cast<float>(Screen::height());
        return {Vector3(0, 0, 0), Vector3(0, h, 0), Vector3(w, h, 0), Vector3(w, 0, 0)};
    }
    glm::mat4 world(1);
    // Each parent multiplies from the left, so it acts after its children.
    for (const Transform* t = &transform(); t; t = t->Parent()) world = LocalMatrix(*t) * world;
    world = ScreenLayout() * world;
    RectCorners corners = GetLocalCorners();
    for (Vector3& corner : corners) corner = Vector3(world * Vector4(corner, 1));
    return corners;
}

Rect RectTransform::WorldRect() const {
    const RectCorners corners = GetWorldCorners();
    // Starting from a real corner keeps (0, 0) out of the bounds of a rectangle that lies
    // elsewhere.
    Vector2 low(corners[0]);
    Vector2 high(corners[0]);
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

int SortingOrderOf(const GameObject& object) {
    // A disabled canvas is passed over and the search goes on upwards; orders of nested canvases
    // are not added up.
    for (const Transform* t = &object.transform; t; t = t->Parent())
        if (const auto* canvas = t->Owner().GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas->sortingOrder;
    return 0;
}

KIKO_COMPONENT(RectTransform);
KIKO_COMPONENT(Canvas);

}  // namespace kiko
