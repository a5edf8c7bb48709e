#pragma once
// An on/off switch. A click flips it; each change calls onValueChanged, which reads isOn().

#include "platform/engine/CallList.h"
#include "platform/ui/PointerHandler.h"

namespace kiko {

class Toggle : public PointerHandler {
public:
    bool interactable = true;
    CallList onValueChanged;

    static void Describe(TypeInfo<Toggle>& t) {
        t.Field("isOn", &Toggle::m_isOn);
        t.Field("interactable", &Toggle::interactable);
        t.Field("onValueChanged", &Toggle::onValueChanged);
    }

    [[nodiscard]] bool isOn() const { return m_isOn; }
    /// Sets the state; calls onValueChanged when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { m_isOn = on; }

    void OnPointerClick(const PointerEventData& event) override;

private:
    bool m_isOn = false;
};

}  // namespace kiko
