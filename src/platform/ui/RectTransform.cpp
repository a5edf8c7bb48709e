/*
 * Turns a UI object's chain of transforms into its rectangle on the screen. GetWorldCorners
 * combines one local matrix per object up to the root, WorldRect takes the bounds of the result,
 * and SortingOrderOf climbs the same chain looking for a canvas. Nothing is cached, so each call
 * sees the current fields.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kiko {
namespace {

// The object's placement in its parent's space (see the header for the order).
glm::mat4 LocalMatrix(const Transform& t) {
    const GameObject& object = t.Owner();
    Vector3 position = t.LocalPosition();
    Vector3 scale = t.LocalScale();
    if (const auto* rect = object.GetComponent<RectTransform>()) position += Vector3(rect->anchoredPosition, 0);
    if (const auto* canvas = object.GetComponent<Canvas>()) scale *= canvas->scaleFactor;
    // Scale applies first and translation last, so a canvas's scaleFactor scales its children's
    // offsets but not its own position.
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1), scale);
}

}  // namespace

RectCorners RectTransform::GetLocalCorners() const {
    const float w = sizeDelta.x / 2;
    const float h = sizeDelta.y / 2;
    return {Vector3(-w, -h, 0), Vector3(-w, h, 0), Vector3(w, h, 0), Vector3(w, -h, 0)};
}

RectCorners RectTransform::GetWorldCorners() const {
    glm::mat4 world(1);
    // Each ancestor multiplies from the left, so its placement applies after those of the objects
    // below it.
    for (const Transform* t = &transform(); t; t = t->Parent()) world = LocalMatrix(*t) * world;
    RectCorners corners = GetLocalCorners();
    for (Vector3& corner : corners) corner = Vector3(world * Vector4(corner, 1));
    return corners;
}

Rect RectTransform::WorldRect() const {
    const RectCorners corners = GetWorldCorners();
    // Both bounds start at a real corner; starting at zero would stretch the rectangle to the
    // screen's origin.
    Vector2 low(corners[0]);
    Vector2 high(corners[0]);
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

int SortingOrderOf(const GameObject& object) {
    for (const Transform* t = &object.transform; t; t = t->Parent())
        if (const auto* canvas = t->Owner().GetComponent<Canvas>(); canvas && canvas->Enabled()) return canvas->sortingOrder;
    return 0;
}

KIKO_COMPONENT(RectTransform);
KIKO_COMPONENT(Canvas);

}  // namespace kiko
