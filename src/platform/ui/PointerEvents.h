#pragma once
// Pointer events of an object bound to calls, in data or by code:
//   "components": [ { "type": "PointerEvents",
//                     "onDrag": [ { "target": ".", "component": "FireLighting", "method": "OnDragListener" } ] } ]
// The calls take no argument; during them eventData() holds the event being delivered, so code
// listeners (and bound methods that look up this component) can read the pointer's position.

#include "platform/engine/CallList.h"
#include "platform/ui/PointerHandler.h"

namespace kiko {

class PointerEvents : public PointerHandler {
public:
    CallList onPointerDown;
    CallList onPointerUp;
    CallList onDrag;
    CallList onEndDrag;

    static void Describe(TypeInfo<PointerEvents>& t) {
        t.Field("onPointerDown", &PointerEvents::onPointerDown);
        t.Field("onPointerUp", &PointerEvents::onPointerUp);
        t.Field("onDrag", &PointerEvents::onDrag);
        t.Field("onEndDrag", &PointerEvents::onEndDrag);
    }

    /// The event being delivered (after the calls: the last one delivered).
    [[nodiscard]] const PointerEventData& eventData() const { return m_event; }

    void OnPointerDown(const PointerEventData& event) override { Deliver(onPointerDown, event); }
    void OnPointerUp(const PointerEventData& event) override { Deliver(onPointerUp, event); }
    void OnDrag(const PointerEventData& event) override { Deliver(onDrag, event); }
    void OnEndDrag(const PointerEventData& event) override { Deliver(onEndDrag, event); }

private:
    void Deliver(const CallList& calls, const PointerEventData& event) {
        m_event = event;
        calls.Invoke();
    }

    PointerEventData m_event;
};

}  // namespace kiko
