#include "platform/ui/Button.h"

namespace kiko {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

KIKO_COMPONENT(Button);

}  // namespace kiko
