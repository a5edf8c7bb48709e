#pragma once
// Base of the minimap's parts (disc, arrow, marker group): each keeps the rectangle on its own
// object, looked up the first time it is asked for.

#include "platform/ui/RectTransform.h"

namespace kiko {

class MapRectPart : public Behaviour {
protected:
    /// The rectangle on this object; throws MissingReference without one.
    [[nodiscard]] RectTransform& OwnRect() {
        if (!m_rect) m_rect = gameObject().GetComponent<RectTransform>();
        if (!m_rect) throw MissingReference("no RectTransform on " + gameObject().Path());
        return *m_rect;
    }

private:
    Ref<RectTransform> m_rect;
};

}  // namespace kiko
