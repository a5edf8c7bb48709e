#pragma once
// A value between minValue and maxValue. The player sets it by pressing or dragging along the
// slider's rectangle (minValue at the left edge, maxValue at the right); code sets it with
// SetValue. Every change calls onValueChanged, which reads the new value from the slider.

#include "platform/engine/CallList.h"
#include "platform/ui/PointerHandler.h"

namespace kiko {

class Slider : public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    bool interactable = true;
    CallList onValueChanged;

    static void Describe(TypeInfo<Slider>& t) {
        t.Field("minValue", &Slider::minValue);
        t.Field("maxValue", &Slider::maxValue);
        t.Field("wholeNumbers", &Slider::wholeNumbers);
        t.Field("value", &Slider::m_value);
        t.Field("interactable", &Slider::interactable);
        t.Field("onValueChanged", &Slider::onValueChanged);
    }

    /// The value, in the range and rounded as the fields say now.
    [[nodiscard]] float value() const { return Fit(m_value); }
    /// Sets the value (clamped, rounded); calls onValueChanged when that changes it.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    [[nodiscard]] float Fit(float value) const;
    void SetFromPointer(Vector2 position);

    float m_value = 0;  // as set, fitted to the range when read
};

}  // namespace kiko
