/*
 * Keeps an image's fill in range and sizes its object from its sprite.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace kiko {

// Describe binds the raw field, so loaded data bypasses SetFillAmount: a stored 1.5 reads as 1
// here.
float Image::fillAmount() const { return std::clamp(m_fillAmount, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite) return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("Can not set the native size of an image without a RectTransform: " + gameObject().Path());
        return;
    }
    rect->sizeDelta = {sprite->width, sprite->height};
}

KIKO_COMPONENT(Image);

}  // namespace kiko
