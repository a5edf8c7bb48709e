#pragma once
// A button: a click calls its onClick list when the button is interactable and its object active.

#include "platform/engine/Behaviour.h"
#include "platform/engine/CallList.h"

namespace kiko {

class Button : public Behaviour {
public:
    bool interactable = true;
    CallList onClick;

    static void Describe(TypeInfo<Button>& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
    }

    /// A press by the player; returns false (and calls nothing) when the button can't be pressed.
    bool Click();
};

}  // namespace kiko
