// The ad controller's banners: the standard banner (hidden during full-screen ads), the adaptive
// banner and the native (medium-rectangle) banner, with their callbacks. A view that failed to
// load loads again at the next request or display (nothing retries by itself); with ads removed
// no banner is requested or shown again.

#include "ads/AdController.h"

#include "ads/BannerBgManager.h"

#include <fmt/format.h>

namespace kiko {

// The internet status is read once, so both branches judge the same moment. Offline, the standard
// banner's background still goes back to its default size; with ads removed the call does nothing
// at all.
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
    // The background object may be gone, so each use of bg in this method is guarded by a null
    // test.
    BannerBgManager* bg = bannerBGScript.Get();
    // A request already in flight also ends here, so a second call cannot start another load on
    // the same view.
    if (ANDROID_Banner.empty() || isBannerAdBeingRequested || !AdConstants::showBannerAd) {
        if (bg) bg->SetDefaultBannerSize();
        return;
    }
    Log::Info("------ REQUESTING BANNER AD -------");
    Banner_adSize = HasSmartbanner ? ads::AdSize::SmartBanner : ads::AdSize::Banner;
    // The request flag is false by now, as the test above returned otherwise. A held view that has
    // not failed is shown again without a new load.
    if (bannerView && !LoadFailed(*bannerView, isBannerAdBeingRequested)) {
        Log::Info("------ BANNER AD LOADED -------");
        if (bg) bg->SetBannerSize(*bannerView);
        bannerView->Show();
        // Raises the same success step that Callback_BannerLoaded raises, so whoever waits for the
        // banner hears of it although no load took place.
        BannerAdLoadingSuccessful();
        return;
    }
    // Two cases are left: no view yet, or a held view whose load failed. The failed one is kept
    // and loaded again, with its callbacks still bound.
    if (!bannerView) {
        CreateBannerView(BannerAdTypes::BANNER, ANDROID_Banner, Banner_adSize, banner_Position);
        if (bg) bg->SetBannerSize(*bannerView);
    } else {
        bannerView->Show();  // it may have been hidden under a full-screen ad meanwhile
    }
    // Set before LoadAd, so that a callback arriving during the call clears the flag and is not
    // overwritten afterwards.
    isBannerAdBeingRequested = true;
    bannerView->LoadAd({});
}

// Unlike the other two kinds, a held view is not reused: each request that passes the checks
// builds a new one. It takes the same ad unit id as the standard banner.
void AdController::RequestAdaptiveBannerAd() {
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showAdaptiveBannerAd) return;
    // The old view must be destroyed before CreateBannerView overwrites the pointer, since nothing
    // here could reach it afterwards.
    if (adaptiveBannerView) adaptiveBannerView->Destroy();
    Log::Info("------ REQUESTING ADAPTIVE BANNER AD -------");
    CreateBannerView(BannerAdTypes::ADAPTIVE, ANDROID_Banner,
                     ads::AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(ads::AdSize::FullWidth),
                     adaptiveBannerPosition);
    isAdaptiveBannerBeingRequested = true;
    adaptiveBannerView->LoadAd({});
}

// Both parameters are ignored: the size is the medium rectangle and the place is
// nativebannerPosition, whatever the caller passes.
void AdController::RequestNativeBannerAd(int /*width*/, ads::AdPosition /*adaptivBanner_Pos*/) {
    // The device's tier may switch the native banner off (a low-end phone).
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showNativeBannerAd) return;
    Log::Info("------ REQUESTING NATIVE BANNER AD -------");
    // There is no early return for a request in flight, so the flag is handed to LoadFailed to
    // tell a view that is still loading from one that failed.
    if (nativeBannerView && !LoadFailed(*nativeBannerView, isNativeBannerAdBeingRequested)) {
        nativeBannerView->Show();
        return;
    }
    if (!nativeBannerView) {
        CreateBannerView(BannerAdTypes::NATIVE, ANDROID_NativeBanner, ads::AdSize::MediumRectangle,
                         nativebannerPosition);
    } else {
        nativeBannerView->Show();  // the level-complete menu may have hidden it meanwhile
    }
    isNativeBannerAdBeingRequested = true;
    nativeBannerView->LoadAd({});
}

// The full-screen callbacks start this by its name, through Invoke with half a second's delay, so
// a rename must change those strings too. With ads removed it ends in RequestBannerAd, which
// returns at its first check.
void AdController::DisplayBannerAd() {
    if (bannerView && AdConstants::shouldDisplayAds() && !LoadFailed(*bannerView, isBannerAdBeingRequested))
        bannerView->Show();
    else
        RequestBannerAd();
}

// BANNER has no branch and so no effect here; the standard banner is hidden by the full-screen
// showing callback.
void AdController::HideBannerAd(BannerAdTypes type) {
    if (type == BannerAdTypes::NATIVE) hideNativeBannerAd();
    else if (type == BannerAdTypes::ADAPTIVE) HideAdaptiveBannerAd();
}

void AdController::HideAdaptiveBannerAd() {
    if (adaptiveBannerView) adaptiveBannerView->Hide();
}

// The view stays held, so the next native request can show it again without loading.
void AdController::hideNativeBannerAd() {
    if (nativeBannerView) nativeBannerView->Hide();
}

// Acts on the standard banner alone. The background's stored size goes to zero along with the
// view.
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

// ---- Callbacks

namespace {

using AnalysisState = AdConstants::AdsAnalysisState;

/// What a banner kind's callbacks log, report and raise.
struct BannerKind {
    const char* label;  // in the log lines
    // Reported on each load, and on opening as well when analyticsOnOpening is set.
    AnalysisState analytics;
    bool analyticsOnOpening;
    // Called without a null test, so a new row must name a method here; loadFailed below may be
    // null.
    void (AdController::*loaded)();
    void (AdController::*loadFailed)();  // none for the standard banner
    const char* paidLog;
};

// The enum value is the row index, so the rows must stay in the order of BannerAdTypes: value 1
// picks the second row. A value without a row makes at() throw.
const BannerKind& KindOf(AdController::BannerAdTypes type) {
    static const std::array<BannerKind, 3> kinds{{
        {"BANNER", AnalysisState::ad_banner, false, &AdController::BannerAdLoadingSuccessful, nullptr,
         "------ PAID EVENT BannerAd -------"},
        {"ADAPTIVE BANNER", AnalysisState::ad_adaptive, true, &AdController::AdaptiveBannerAdLoadingSuccessful,
         &AdController::AdaptiveBannerLoadingFailed, "------ PAID EVENT Adaptive BannerAd -------"},
        {"NATIVE BANNER", AnalysisState::ad_native, true, &AdController::NativeBannerShow,
         &AdController::NativeBannerLoadingFailed, "------ PAID EVENT NATIVE BANNER -------"},
    }};
    return kinds.at(static_cast<std::size_t>(type));
}

}  // namespace

// Fills the slot of the given kind and binds its callbacks before the caller starts the load, so
// no load event is missed. Each callback carries the type, which lets one set of methods serve all
// three kinds.
ads::BannerView& AdController::CreateBannerView(BannerAdTypes type, const std::string& adUnitId, ads::AdSize size,
                                                ads::AdPosition position) {
    // A reference to the slot itself: the assignment below replaces the controller's own pointer,
    // which is why callers can use bannerView or its siblings right after this call.
    std::shared_ptr<ads::BannerView>& view = Banner(type).view;
    view = std::make_shared<ads::BannerView>(adUnitId, size, position);
    view->OnAdLoaded = Bind(&AdController::Callback_BannerLoaded, type);
    view->OnAdFailedToLoad = Bind(&AdController::Callback_BannerLoadFailed, type);
    view->OnAdOpening = Bind(&AdController::Callback_BannerShowing, type);
    // Decided when the view is made; changing sendAdPaidEvents later does not affect a view that
    // already exists.
    if (sendAdPaidEvents) view->OnPaidEvent = Bind(&AdController::Callback_BannerPaidEvent, type);
    return *view;
}

void AdController::Callback_BannerLoaded(BannerAdTypes type) {
    const BannerKind& kind = KindOf(type);
    Analytics(kind.analytics);
    Log::Info(fmt::format("------ {} AD LOADED -------", kind.label));
    // Cleared before the raiser runs, so code reached from it sees the request as finished.
    Banner(type).requesting = false;
    (this->*kind.loaded)();
}

// The view is left in its slot; the next request finds it there, and for the standard and native
// kinds loads it again.
void AdController::Callback_BannerLoadFailed(BannerAdTypes type, const ads::AdError& /*error*/) {
    const BannerKind& kind = KindOf(type);
    Log::Info(fmt::format("------ LOAD FAILED {} AD -------", kind.label));
    Banner(type).requesting = false;
    if (kind.loadFailed) (this->*kind.loadFailed)();
}

void AdController::Callback_BannerShowing(BannerAdTypes type) {
    const BannerKind& kind = KindOf(type);
    if (kind.analyticsOnOpening) Analytics(kind.analytics);
    Log::Info(fmt::format("------ SHOWING {} AD -------", kind.label));
    Banner(type).requesting = false;
}

void AdController::Callback_BannerPaidEvent(BannerAdTypes type, const ads::AdValue& value) {
    const std::shared_ptr<ads::BannerView>& view = Banner(type).view;
    // The slot may be empty when the event comes; the report then goes out without response info.
    PaidAnalytics(std::string(EnumName(type)), view ? view->GetResponseInfo() : std::nullopt, value);
    Log::Info(KindOf(type).paidLog);
}

}  // namespace kiko
