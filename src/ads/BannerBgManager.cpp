/*
 * Draws an "AD" label over banners that are on screen and keeps the sizes that help decide it.
 * Sizes come from SetBannerSize or from the default based on screen density; OnGUI turns them into
 * flags, then asks the ad controller's views whether a banner really shows. Separately, Refresh
 * compares the screen with its last known state, so that each change is handled once.
 */
#include "ads/BannerBgManager.h"

#include "ads/AdController.h"
#include "platform/ui/GUI.h"

#include <fmt/format.h>

namespace kiko {

// Registers the colours, layout values and log switch. The recorded banner sizes and the last
// screen values are runtime state and stay out.
void BannerBgManager::Describe(TypeInfo<BannerBgManager>& t) {
    t.Field("BannerColor", &BannerBgManager::BannerColor);
    t.Field("bannerBorderColor", &BannerBgManager::bannerBorderColor);
    t.Field("adaptiveColor", &BannerBgManager::adaptiveColor);
    t.Field("adaptiveBorderColor", &BannerBgManager::adaptiveBorderColor);
    t.Field("nativeColor", &BannerBgManager::nativeColor);
    t.Field("nativeBorderColor", &BannerBgManager::nativeBorderColor);
    t.Field("adLabelColor", &BannerBgManager::adLabelColor);
    t.Field("borderWidth", &BannerBgManager::borderWidth);
    t.Field("label_Widht", &BannerBgManager::label_Widht);
    t.Field("label_Height", &BannerBgManager::label_Height);
    t.Field("label_FontSize", &BannerBgManager::label_FontSize);
    t.Field("bannerPos", &BannerBgManager::bannerPos);
    t.Field("adaptivePos", &BannerBgManager::adaptivePos);
    t.Field("nativePos", &BannerBgManager::nativePos);
    t.Field("Logging", &BannerBgManager::Logging);
}

void BannerBgManager::OnGUI() {
    const AdController* controller = AdController::instance.Get();
    // On this early return the three flags keep the values of the last full pass.
    if (!controller || !controller->showBannerBackground) return;
    // Both sides must be above 0, so DestroyBannerBG ends the standard banner's label by zeroing
    // them.
    showBannerBg = bannerWidht > 0 && bannerHeight > 0;
    showAdaptiveBg = adaptiveBannerWidht > 0 && adaptiveBannerHeight > 0;
    showNativeBg = nativeWidht > 0 && nativeHeight > 0;
    const GUIStyle style{label_FontSize, true, adLabelColor};
    // The marker belongs on a banner: the recorded default size alone (no banner loaded, no
    // internet) leaves nothing on screen to mark.
    const auto label = [&](const BannerPositionValues& pos, const std::shared_ptr<ads::BannerView>& view) {
        if (!view || !view->IsShown()) return;
        GUI::Label({pos.labelX, pos.labelY, static_cast<float>(label_Widht), static_cast<float>(label_Height)}, "AD",
                   style);
    };
    if (showBannerBg) label(bannerPos, controller->bannerView);
    if (showAdaptiveBg) label(adaptivePos, controller->adaptiveBannerView);
}

void BannerBgManager::SetBannerSize(const ads::BannerView& view) {
    bannerWidht = view.GetWidthInPixels();
    bannerHeight = view.GetHeightInPixels();
    // One missing side replaces both: a view reporting 640 by 0 gets the default width and height,
    // not a mixed pair.
    if (bannerWidht <= 0 || bannerHeight <= 0) SetDefaultBannerSize();
}

void BannerBgManager::SetDefaultBannerSize() {
    const AdController* controller = AdController::instance.Get();
    const float dpi = Screen::dpi();
    // Dividing dpi by 160 turns density-independent units into pixels: at 320 dpi, 290 by 30 units
    // become 580 by 60 pixels. A smart banner takes the full screen width instead; with no
    // controller the fixed width applies.
    defaultBannerWidht = controller && controller->HasSmartbanner ? static_cast<float>(Screen::width())
                                                                  : dpi * 290 / 160;
    defaultBannerHeight = dpi * 30 / 160;
    bannerWidht = defaultBannerWidht;
    bannerHeight = defaultBannerHeight;
}

void BannerBgManager::Refresh() {
    const ScreenRect safe = Screen::safeArea();
    const int width = Screen::width();
    const int height = Screen::height();
    const ScreenOrientation orientation = Screen::orientation();
    // Update calls this each frame, so an unchanged screen must leave early. The last width and
    // height start at 0, which makes the first call on a real screen count as a change. All four
    // values are stored together below; leaving one out would repeat the log every frame after it
    // changed.
    if (safe == LastSafeArea && width == LastScreenWidth && height == LastScreenHeight && orientation == LastOrientation)
        return;
    LastSafeArea = safe;
    LastScreenWidth = width;
    LastScreenHeight = height;
    LastOrientation = orientation;
    if (Logging)
        Log::Info(fmt::format("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                              gameObject().Name(), safe.x, safe.y, safe.width, safe.height, width, height));
}

KIKO_COMPONENT(BannerBgManager);

}  // namespace kiko
