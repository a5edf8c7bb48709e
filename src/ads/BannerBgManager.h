#pragma once
// The banner background: records the on-screen size of the standard banner, draws an "AD" marker
// label over the banners that show when the ad controller asks for it, and tracks the screen's
// safe area.

#include "platform/device/Device.h"
#include "platform/engine/Behaviour.h"
#include "platform/sdk/ads/BannerView.h"

namespace kiko {

/// Where one banner kind's marker label goes, in pixels.
struct BannerPositionValues {
    float posX = 0;
    float posY = 0;
    float labelX = 0;
    float labelY = 0;

    static void Describe(TypeInfo<BannerPositionValues>& t) {
        t.Field("posX", &BannerPositionValues::posX);
        t.Field("posY", &BannerPositionValues::posY);
        t.Field("labelX", &BannerPositionValues::labelX);
        t.Field("labelY", &BannerPositionValues::labelY);
    }
};

class BannerBgManager : public Behaviour {
public:
    Color BannerColor, bannerBorderColor, adaptiveColor, adaptiveBorderColor, nativeColor, nativeBorderColor;
    Color adLabelColor;
    /// Recomputed on every drawing pass: the kind's recorded width and height are both above 0.
    bool showBannerBg = false, showAdaptiveBg = false, showNativeBg = false;
    float bannerWidht = 0, bannerHeight = 0;
    float adaptiveBannerWidht = 0, adaptiveBannerHeight = 0, nativeWidht = 0, nativeHeight = 0;
    float defaultBannerWidht = 0, defaultBannerHeight = 0;
    float defaultAdaptiveWidht = 0, defaultAdaptiveHeight = 0, defaultNativeWidht = 0, defaultNativeHeight = 0;
    int borderWidth = 3;
    int label_Widht = 20, label_Height = 20;
    int label_FontSize = 12;
    BannerPositionValues bannerPos, adaptivePos, nativePos;
    ScreenRect LastSafeArea;
    int LastScreenWidth = 0, LastScreenHeight = 0;
    ScreenOrientation LastOrientation = ScreenOrientation::Portrait;
    /// Log each newly applied safe area.
    bool Logging = false;

    static void Describe(TypeInfo<BannerBgManager>& t);

    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnGUI() override;

    /// Records the view's size in pixels; a size of 0 falls back to the default.
    void SetBannerSize(const ads::BannerView& view);
    /// The standard banner's default size on this screen.
    void SetDefaultBannerSize();
    void DestroyBannerBG() { bannerWidht = bannerHeight = 0; }

private:
    /// Applies a changed safe area, screen size or orientation.
    void Refresh();
};

}  // namespace kiko
