#pragma once
// A picture on the screen, optionally filled only in part (health bars, gauges, countdown rings).

#include "platform/engine/Behaviour.h"
#include "platform/ui/Sprite.h"

namespace kiko {

class Image : public Behaviour {
public:
    Asset<Sprite> sprite;
    Color color;
    /// Whether the image catches the pointer (and so hides what lies under it from presses).
    bool raycastTarget = true;

    static void Describe(TypeInfo<Image>& t) {
        t.Field("sprite", &Image::sprite);
        t.Field("fillAmount", &Image::m_fillAmount);
        t.Field("color", &Image::color);
        t.Field("raycastTarget", &Image::raycastTarget);
    }

    /// How much of the image shows, 0 to 1.
    [[nodiscard]] float fillAmount() const;
    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount);
    /// Makes the object's RectTransform the sprite's size; a warning without a RectTransform,
    /// nothing without a sprite.
    void SetNativeSize();

private:
    float m_fillAmount = 1;  // as set in data, clamped when read
};

}  // namespace kiko
