#include "platform/ui/RectTransform.h"

namespace kiko {

Rect RectTransform::WorldRect() const {
    const Vector3 position = transform().Position();
    Vector2 center(position.x, position.y);
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (const auto* rect = t->Owner().GetComponent<RectTransform>()) center += rect->anchoredPosition;
    return Rect{center.x - sizeDelta.x / 2, center.y - sizeDelta.y / 2, sizeDelta.x, sizeDelta.y};
}

KIKO_COMPONENT(RectTransform);

}  // namespace kiko
