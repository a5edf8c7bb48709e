#pragma once
// Components that take pointer presses (buttons, sliders, joysticks) derive from PointerHandler.
// The UI's event system finds them on the topmost object under the pointer, or the nearest
// ancestor that has one (see EventSystem.h), and calls every live handler on that object:
//   OnPointerDown  when a pointer goes down over it;
//   OnDrag         each frame that pointer moves while down, wherever it is;
//   OnPointerUp    when that pointer goes up, wherever it is;
//   OnPointerClick then, when it goes up over the same object it went down on;
//   OnEndDrag      last, when the pointer was dragged.

#include "platform/engine/Behaviour.h"

namespace kiko {

/// One pointer event; valid during the call that receives it.
struct PointerEventData {
    /// Screen pixels, (0, 0) at the bottom left.
    Vector2 position{0, 0};
    /// Movement since the previous event of this pointer.
    Vector2 delta{0, 0};
    /// The finger, or -1 for the mouse.
    int pointerId = 0;
};

class PointerHandler : public Behaviour {
public:
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnEndDrag(const PointerEventData& /*event*/) {}
};

}  // namespace kiko
