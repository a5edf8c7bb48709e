/*
 * Turns a pointer click, or a direct call of Click, into one onClick run.
 */
#include "platform/ui/Button.h"

namespace kiko {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& /*event*/) { Click(); }

KIKO_COMPONENT(Button);

}  // namespace kiko
