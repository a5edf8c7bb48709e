#pragma once
// A button: a click calls its onClick list when the button is interactable and its object active.
// A pointer pressed and released over it is a click.

#include "platform/engine/CallList.h"
#include "platform/ui/PointerHandler.h"

namespace kiko {

class Button : public PointerHandler {
public:
    bool interactable = true;
    CallList onClick;

    static void Describe(TypeInfo<Button>& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
    }

    /// A press by the player; returns false (and calls nothing) when the button can't be pressed.
    bool Click();

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace kiko
