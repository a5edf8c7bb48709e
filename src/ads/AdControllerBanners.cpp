// The ad controller's banners: the standard banner (hidden during full-screen ads), the adaptive
// banner and the native (medium-rectangle) banner, with their callbacks. A view that failed to
// load loads again at the next request or display (nothing retries by itself); with ads removed
// no banner is requested or shown again.

#include "ads/AdController.h"

#include "ads/BannerBgManager.h"

namespace kiko {

void AdController::ShowBannerAd(BannerAdTypes type) {
    const bool internet = AdConstants::GetInternetStatus();
    if (AdConstants::shouldDisplayAds() && internet) {
        switch (type) {
            case BannerAdTypes::BANNER: RequestBannerAd(); return;
            case BannerAdTypes::ADAPTIVE: RequestAdaptiveBannerAd(); return;
            case BannerAdTypes::NATIVE: RequestNativeBannerAd(0, nativebannerPosition); return;
        }
    }
    if (!internet && type == BannerAdTypes::BANNER && AdConstants::shouldDisplayAds())
        if (BannerBgManager* bg = bannerBGScript.Get()) bg->SetDefaultBannerSize();
}

void AdController::RequestBannerAd() {
    // Every way to the standard banner passes here: with ads removed none comes back.
    if (!AdConstants::shouldDisplayAds()) return;
    BannerBgManager* bg = bannerBGScript.Get();
    if (ANDROID_Banner.empty() || isBannerAdBeingRequested || !AdConstants::showBannerAd) {
        if (bg) bg->SetDefaultBannerSize();
        return;
    }
    Log::Info("------ REQUESTING BANNER AD -------");
    Banner_adSize = HasSmartbanner ? ads::AdSize::SmartBanner : ads::AdSize::Banner;
    if (bannerView && !LoadFailed(*bannerView, isBannerAdBeingRequested)) {
        Log::Info("------ BANNER AD LOADED -------");
        if (bg) bg->SetBannerSize(*bannerView);
        bannerView->Show();
        BannerAdLoadingSuccessful();
        return;
    }
    if (!bannerView) {
        bannerView = std::make_shared<ads::BannerView>(ANDROID_Banner, Banner_adSize, banner_Position);
        if (bg) bg->SetBannerSize(*bannerView);
        bannerView->OnAdLoaded = Bind(&AdController::Callback_BannerAdLoaded);
        bannerView->OnAdFailedToLoad = Bind(&AdController::Callback_BannerAdLoadFailed);
        bannerView->OnAdOpening = Bind(&AdController::Callback_BannerAdShowing);
        if (sendAdPaidEvents) bannerView->OnPaidEvent = Bind(&AdController::Callback_BannerAdPaidEvent);
    } else {
        bannerView->Show();  // it may have been hidden under a full-screen ad meanwhile
    }
    isBannerAdBeingRequested = true;
    bannerView->LoadAd({});
}

void AdController::RequestAdaptiveBannerAd() {
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showAdaptiveBannerAd) return;
    if (adaptiveBannerView) adaptiveBannerView->Destroy();
    Log::Info("------ REQUESTING ADAPTIVE BANNER AD -------");
    adaptiveBannerView = std::make_shared<ads::BannerView>(
        ANDROID_Banner, ads::AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(ads::AdSize::FullWidth),
        adaptiveBannerPosition);
    adaptiveBannerView->OnAdLoaded = Bind(&AdController::Callback_AdaptiveBannerAdLoaded);
    adaptiveBannerView->OnAdFailedToLoad = Bind(&AdController::Callback_AdaptiveBannerAdLoadFailed);
    adaptiveBannerView->OnAdOpening = Bind(&AdController::Callback_AdaptiveBannerAdShowing);
    if (sendAdPaidEvents) adaptiveBannerView->OnPaidEvent = Bind(&AdController::Callback_AdaptiveBannerPaidEvent);
    isAdaptiveBannerBeingRequested = true;
    adaptiveBannerView->LoadAd({});
}

void AdController::RequestNativeBannerAd(int /*width*/, ads::AdPosition /*adaptivBanner_Pos*/) {
    // The device's tier may switch the native banner off (a low-end phone).
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showNativeBannerAd) return;
    Log::Info("------ REQUESTING NATIVE BANNER AD -------");
    if (nativeBannerView && !LoadFailed(*nativeBannerView, isNativeBannerAdBeingRequested)) {
        nativeBannerView->Show();
        return;
    }
    if (!nativeBannerView) {
        nativeBannerView = std::make_shared<ads::BannerView>(ANDROID_NativeBanner, ads::AdSize::MediumRectangle,
                                                             nativebannerPosition);
        nativeBannerView->OnAdLoaded = Bind(&AdController::Callback_NativeBannerAdLoaded);
        nativeBannerView->OnAdFailedToLoad = Bind(&AdController::Callback_NativeBannerAdLoadFailed);
        nativeBannerView->OnAdOpening = Bind(&AdController::Callback_NativeBannerAdShowing);
        if (sendAdPaidEvents) nativeBannerView->OnPaidEvent = Bind(&AdController::Callback_NativeBannerAdPaidEvent);
    } else {
        nativeBannerView->Show();  // the level-complete menu may have hidden it meanwhile
    }
    isNativeBannerAdBeingRequested = true;
    nativeBannerView->LoadAd({});
}

void AdController::DisplayBannerAd() {
    if (bannerView && AdConstants::shouldDisplayAds() && !LoadFailed(*bannerView, isBannerAdBeingRequested))
        bannerView->Show();
    else
        RequestBannerAd();
}

void AdController::HideBannerAd(BannerAdTypes type) {
    if (type == BannerAdTypes::NATIVE) hideNativeBannerAd();
    else if (type == BannerAdTypes::ADAPTIVE) HideAdaptiveBannerAd();
}

void AdController::HideAdaptiveBannerAd() {
    if (adaptiveBannerView) adaptiveBannerView->Hide();
}

void AdController::hideNativeBannerAd() {
    if (nativeBannerView) nativeBannerView->Hide();
}

void AdController::DestroyBannerAd(BannerAdTypes type) {
    if (type != BannerAdTypes::BANNER) return;
    DestroyAdmobBannerAd();
    if (BannerBgManager* bg = bannerBGScript.Get()) bg->bannerWidht = bg->bannerHeight = 0;
}

// A destroyed view stays held, so the standard banner is never requested again in this run.
void AdController::DestroyAdmobBannerAd() {
    if (bannerView) bannerView->Destroy();
}

void AdController::DestroyAdmobNativeAd() {
    if (nativeBannerView) nativeBannerView->Destroy();
}

void AdController::Callback_BannerAdLoaded() {
    Log::Info("------ BANNER AD LOADED -------");
    Analytics(AdConstants::AdsAnalysisState::ad_banner);
    isBannerAdBeingRequested = false;
    BannerAdLoadingSuccessful();
}

void AdController::Callback_BannerAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("------ LOAD FAILED BANNER AD -------");
    isBannerAdBeingRequested = false;
}

void AdController::Callback_BannerAdShowing() {
    Log::Info("------ SHOWING BANNER AD -------");
    isBannerAdBeingRequested = false;
}

void AdController::Callback_BannerAdPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("BANNER", bannerView ? bannerView->GetResponseInfo() : std::nullopt, value);
    Log::Info("------ PAID EVENT BannerAd -------");
}

void AdController::Callback_AdaptiveBannerAdLoaded() {
    Analytics(AdConstants::AdsAnalysisState::ad_adaptive);
    Log::Info("------ ADAPTIVE BANNER AD LOADED -------");
    isAdaptiveBannerBeingRequested = false;
    AdaptiveBannerAdLoadingSuccessful();
}

void AdController::Callback_AdaptiveBannerAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("------ LOAD FAILED ADAPTIVE BANNER AD -------");
    isAdaptiveBannerBeingRequested = false;
    AdaptiveBannerLoadingFailed();
}

void AdController::Callback_AdaptiveBannerAdShowing() {
    Analytics(AdConstants::AdsAnalysisState::ad_adaptive);
    Log::Info("------ SHOWING ADAPTIVE BANNER AD -------");
    isAdaptiveBannerBeingRequested = false;
}

void AdController::Callback_AdaptiveBannerPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("ADAPTIVE", adaptiveBannerView ? adaptiveBannerView->GetResponseInfo() : std::nullopt, value);
    Log::Info("------ PAID EVENT Adaptive BannerAd -------");
}

void AdController::Callback_NativeBannerAdLoaded() {
    Analytics(AdConstants::AdsAnalysisState::ad_native);
    Log::Info("------ NATIVE BANNER AD LOADED -------");
    isNativeBannerAdBeingRequested = false;
    NativeBannerShow();
}

void AdController::Callback_NativeBannerAdLoadFailed(const ads::AdError& /*error*/) {
    Log::Info("------ LOAD FAILED NATIVE BANNER AD -------");
    isNativeBannerAdBeingRequested = false;
    NativeBannerLoadingFailed();
}

void AdController::Callback_NativeBannerAdShowing() {
    Analytics(AdConstants::AdsAnalysisState::ad_native);
    Log::Info("------ SHOWING NATIVE BANNER AD -------");
    isNativeBannerAdBeingRequested = false;
}

void AdController::Callback_NativeBannerAdPaidEvent(const ads::AdValue& value) {
    PaidAnalytics("NATIVE", nativeBannerView ? nativeBannerView->GetResponseInfo() : std::nullopt, value);
    Log::Info("------ PAID EVENT NATIVE BANNER -------");
}

}  // namespace kiko
