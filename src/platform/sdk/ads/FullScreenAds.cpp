/*
 * Implements the full-screen ads as thin objects over a slot shared with the backend. Requests go
 * out through Load and Show; events come back through the virtual OnAdEvent, where each class
 * handles its own and passes the rest to its base, with OnCommonEvent taking those both families
 * share. Interstitial and rewarded ads learn of a load through events, while the static loads
 * report straight to the caller's completion. Clearing the slot's listener cuts an object off from
 * further events.
 */
#include "platform/sdk/ads/FullScreenAds.h"

#include "platform/sdk/ads/MobileAds.h"

namespace kiko::ads {

namespace {

// Calls a copy: a callback may destroy its own ad object, and with it the original.
template <class F, class... Args>
void Call(const F& callback, const Args&... args) {
    if (const F copy = callback) copy(args...);
}

/// The static loads: the network fills the slot of a new ad, which is handed over when filled.
template <class Ad, class Callback>
void LoadPresented(std::shared_ptr<Ad> ad, std::shared_ptr<detail::AdSlot> slot, Callback onLoaded) {
    // The completion owns the ad, because until the load ends nobody else does and the backend
    // holds the slot only weakly. If the backend drops the completion, the ad goes with it.
    auto done = [ad = std::move(ad), onLoaded = std::move(onLoaded)](const std::shared_ptr<detail::AdSlot>&,
                                                                     const std::optional<AdError>& error) {
        // On an error the caller gets a null ad, and the unfilled one is freed along with the
        // completion.
        if (onLoaded) onLoaded(error ? nullptr : ad, error);
    };
    MobileAds::Backend().Load(slot, std::move(done));
}

}  // namespace

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId)
    : m_slot(std::make_shared<detail::AdSlot>(format, std::move(adUnitId))) {
    // Register must not deliver events at once: the derived part is not built yet and OnAdEvent is
    // still pure virtual here.
    m_slot->listener = this;
    MobileAds::Backend().Register(m_slot);
}

FullScreenAd::~FullScreenAd() { m_slot->listener = nullptr; }

void FullScreenAd::Destroy() {
    m_slot->listener = nullptr;
    m_slot->loaded = false;
    m_slot->loading = false;
    ++m_slot->loadSerial;  // a load in flight completes silently
}

void FullScreenAd::ShowAd() {
    // After Destroy this does nothing at all, so not even a failed-to-show callback follows.
    if (m_slot->listener) MobileAds::Backend().Show(m_slot);
}

// True means the event was taken, even when the game set no callback. Callers must then return
// without touching members, since the callback may have destroyed the ad.
bool FullScreenAd::OnCommonEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    switch (event) {
        case detail::AdEvent::Impression:
            Call(OnAdDidRecordImpression);
            return true;
        case detail::AdEvent::Clicked:
            Call(OnAdClicked);
            return true;
        case detail::AdEvent::Paid:
            Call(OnPaidEvent, args.value);
            return true;
        default:
            return false;
    }
}

void InterstitialAd::LoadAd(const AdRequest& /*request*/) {
    if (!m_slot->listener) return;
    MobileAds::Backend().Load(m_slot, [](const std::shared_ptr<detail::AdSlot>& slot,
                                             const std::optional<AdError>& error) {
        detail::AdEventArgs args;
        if (error) args.error = *error;
        // Both outcomes share one path; for a filled load the error in args stays empty.
        MobileAds::Backend().Deliver(slot, error ? detail::AdEvent::FailedToLoad : detail::AdEvent::Loaded, args);
    });
}

void InterstitialAd::OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    if (OnCommonEvent(event, args)) return;
    switch (event) {
        case detail::AdEvent::Loaded: Call(OnAdLoaded); break;
        case detail::AdEvent::FailedToLoad: Call(OnAdFailedToLoad, args.error); break;
        case detail::AdEvent::Opened: Call(OnAdOpening); break;
        case detail::AdEvent::FailedToShow: Call(OnAdFailedToShow, args.error); break;
        case detail::AdEvent::Closed: Call(OnAdClosed); break;
        default: break;
    }
}

void RewardedAd::OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    // Only the reward is special here; everything else takes the interstitial's route, common
    // events included.
    if (event == detail::AdEvent::Reward)
        Call(OnUserEarnedReward, args.reward);
    else
        InterstitialAd::OnAdEvent(event, args);
}

void PresentedAd::OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    if (OnCommonEvent(event, args)) return;
    switch (event) {
        case detail::AdEvent::Opened: Call(OnAdDidPresentFullScreenContent); break;
        case detail::AdEvent::FailedToShow: Call(OnAdFailedToPresentFullScreenContent, args.error); break;
        case detail::AdEvent::Closed: Call(OnAdDidDismissFullScreenContent); break;
        // Load results do not arrive here, as the static loads give them to their completion.
        default: break;
    }
}

void AppOpenAd::Load(std::string adUnitId, ScreenOrientation /*orientation*/, const AdRequest& /*request*/,
                     LoadCallback onLoaded) {
    // Uses new because make_shared cannot reach the private constructor.
    std::shared_ptr<AppOpenAd> ad(new AppOpenAd(std::move(adUnitId)));
    // Copied before the ad is moved away, which leaves the local pointer null.
    auto slot = ad->m_slot;
    LoadPresented(std::move(ad), std::move(slot), std::move(onLoaded));
}

void RewardedInterstitialAd::Load(std::string adUnitId, const AdRequest& /*request*/, LoadCallback onLoaded) {
    std::shared_ptr<RewardedInterstitialAd> ad(new RewardedInterstitialAd(std::move(adUnitId)));
    auto slot = ad->m_slot;
    LoadPresented(std::move(ad), std::move(slot), std::move(onLoaded));
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    // Stored before showing so that it is in place for the reward; a later Show replaces it, even
    // if that show fails.
    m_onReward = std::move(onUserEarnedReward);
    ShowAd();
}

void RewardedInterstitialAd::OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    if (event == detail::AdEvent::Reward)
        Call(m_onReward, args.reward);
    else
        PresentedAd::OnAdEvent(event, args);
}

}  // namespace kiko::ads
