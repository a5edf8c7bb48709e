/*
 * Works out banner sizes in density-independent points, 160 to the inch, from the current screen.
 * An AdSize stores only its type, width, height and orientation; Width and Height resolve
 * full-width, smart and adaptive sizes at each call, so their results can change when the screen
 * does.
 */
#include "platform/sdk/ads/AdTypes.h"

#include "platform/device/Device.h"

#include <algorithm>
#include <cmath>

namespace kiko::ads {

namespace {

// 1080 pixels at 480 dpi are 360 points.
float ScreenPointsWide() { return static_cast<float>(Screen::width()) * 160.0f / Screen::dpi(); }
float ScreenPointsHigh() { return static_cast<float>(Screen::height()) * 160.0f / Screen::dpi(); }

bool ScreenIsLandscape() {
    const ScreenOrientation o = Screen::orientation();
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

}  // namespace

const AdSize AdSize::Banner{320, 50};
const AdSize AdSize::MediumRectangle{300, 250};
// The stored height of 0 is never reported, because Height picks one from the screen for this
// type.
const AdSize AdSize::SmartBanner{Type::SmartBanner, FullWidth, 0, Orientation::Current};

AdSize AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return {Type::AnchoredAdaptive, width, 0, Orientation::Landscape};
}
AdSize AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return {Type::AnchoredAdaptive, width, 0, Orientation::Portrait};
}
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return {Type::AnchoredAdaptive, width, 0, Orientation::Current};
}

int AdSize::Width() const {
    if (m_width == FullWidth) return static_cast<int>(std::lround(ScreenPointsWide()));
    return m_width;
}

int AdSize::Height() const {
    switch (m_type) {
        case Type::Standard:
            return m_height;
        case Type::SmartBanner: {
            const float high = ScreenPointsHigh();
            // Both limits are inclusive: a screen 400 points high gives 32, one of 640 gives 50,
            // and anything above 720 gives 90.
            return high <= 400 ? 32 : high <= 720 ? 50 : 90;
        }
        case Type::AnchoredAdaptive: {
            // The screen's height in the asked orientation is its shorter side in landscape.
            const float a = ScreenPointsWide();
            const float b = ScreenPointsHigh();
            const bool landscape = m_orientation == Orientation::Landscape ||
                                   (m_orientation == Orientation::Current && ScreenIsLandscape());
            const float high = landscape ? std::min(a, b) : std::max(a, b);
            // 15% of the screen height, kept within 50 to 90. On a 360 by 640 point screen,
            // landscape gives 54, while portrait gives 96, cut to 90. The banner's own width plays
            // no part.
            return std::clamp(static_cast<int>(std::lround(high * 0.15f)), 50, 90);
        }
    }
    return m_height;
}

std::string AdSize::ToString() const {
    // The type is tested first, so only standard sizes are compared with the named constants; one
    // of 300x100 gives "Custom 300x100".
    const char* name = m_type == Type::SmartBanner        ? "SmartBanner"
                       : m_type == Type::AnchoredAdaptive ? "AnchoredAdaptive"
                       : *this == Banner                  ? "Banner"
                       : *this == MediumRectangle         ? "MediumRectangle"
                                                          : "Custom";
    return std::string(name) + " " + std::to_string(Width()) + "x" + std::to_string(Height());
}

// The reverse of the screen conversion above, left unrounded: 50 points at 480 dpi are 150 pixels.
float PointsToPixels(float points) { return points * Screen::dpi() / 160.0f; }

}  // namespace kiko::ads
