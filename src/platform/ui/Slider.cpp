/*
 * Maps a pointer's x across the rectangle's width to a value, which SetValue fits and stores
 * before it calls the listeners.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kiko {

float Slider::Fit(float value) const {
    if (wholeNumbers) value = std::round(value);
    // std::clamp needs its lower bound first, and minValue may be the larger one in a slider that
    // runs backwards.
    return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float value) {
    const float before = this->value();
    m_value = Fit(value);
    if (m_value != before) onValueChanged.Invoke();
}

void Slider::SetValueWithoutNotify(float value) { m_value = Fit(value); }

void Slider::OnPointerDown(const PointerEventData& event) { SetFromPointer(event.position); }

void Slider::OnDrag(const PointerEventData& event) { SetFromPointer(event.position); }

void Slider::SetFromPointer(Vector2 position) {
    const auto* rect = gameObject().GetComponent<RectTransform>();
    if (!interactable || !rect) return;
    const Rect area = rect->WorldRect();
    // A rectangle without width would divide by zero below.
    if (area.width <= 0) return;
    const float t = std::clamp((position.x - area.xMin()) / area.width, 0.0f, 1.0f);
    // With a range of 10 to 20, a press a quarter along gives 12.5.
    SetValue(minValue + t * (maxValue - minValue));
}

KIKO_COMPONENT(Slider);

}  // namespace kiko
