/*
 * Flips the state on a click and stores it before the listeners read it.
 */
#include "platform/ui/Toggle.h"

namespace kiko {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    m_isOn = on;
    onValueChanged.Invoke();
}

void Toggle::OnPointerClick(const PointerEventData& /*event*/) {
    if (interactable) SetIsOn(!m_isOn);
}

KIKO_COMPONENT(Toggle);

}  // namespace kiko
