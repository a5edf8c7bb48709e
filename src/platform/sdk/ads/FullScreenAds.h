#pragma once
// The full-screen ad objects of the mobile ads SDK, served by the test ad network
// (TestAdNetwork.h tells when each callback comes). Two families:
// - InterstitialAd and RewardedAd: the game creates one for an ad unit id, loads it and reads its
//   loaded flag, which the load sets and a show clears.
// - RewardedInterstitialAd and AppOpenAd: a static Load hands the game a loaded ad, or an error.
// The game owns the objects. Callbacks are std::function members set by the game; they run on the
// main thread during a frame. Once an object is destroyed (or Destroy is called) none of its
// callbacks runs again, so callbacks for an ad whose owner is gone are dropped. A static Load's
// completion belongs to the caller and always runs, as a real SDK's does: it must not assume that
// whoever asked is still there.

#include "platform/device/Device.h"
#include "platform/sdk/ads/AdSlot.h"
#include "platform/sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kiko::ads {

/// What every full-screen ad has.
class FullScreenAd : protected detail::AdListener {
public:
    ~FullScreenAd() override;

    [[nodiscard]] const std::string& AdUnitId() const { return m_slot->adUnitId; }
    /// Set once a load completed (filled or not); nothing before.
    [[nodiscard]] std::optional<ResponseInfo> GetResponseInfo() const { return m_slot->responseInfo; }
    /// Releases the ad: it can no longer load or show, and no callback of it runs any more.
    void Destroy();

    /// The ad was counted as seen (right after it opened).
    std::function<void()> OnAdDidRecordImpression;
    /// The player clicked the ad.
    std::function<void()> OnAdClicked;
    /// The impression earned `value` (after the impression).
    std::function<void(const AdValue& value)> OnPaidEvent;

protected:
    FullScreenAd(AdFormat format, std::string adUnitId);
    /// Shows the ad when it is loaded and nothing else is on screen; otherwise fails to show.
    void ShowAd();
    /// Routes the events that both families share; false for the others.
    bool OnCommonEvent(detail::AdEvent event, const detail::AdEventArgs& args);

    std::shared_ptr<detail::AdSlot> m_slot;
};

/// An interstitial the game creates for an ad unit id and loads.
class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string adUnitId) : InterstitialAd(AdFormat::Interstitial, std::move(adUnitId)) {}

    /// Requests an ad; OnAdLoaded or OnAdFailedToLoad follows in a later frame. A second load
    /// replaces one still in flight.
    void LoadAd(const AdRequest& request);
    /// Set by a filled load, cleared by Show.
    [[nodiscard]] bool IsLoaded() const { return m_slot->loaded; }
    /// Shows the loaded ad: OnAdOpening … OnAdClosed, or OnAdFailedToShow.
    void Show() { ShowAd(); }

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError& error)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdError& error)> OnAdFailedToShow;
    std::function<void()> OnAdClosed;

protected:
    InterstitialAd(AdFormat format, std::string adUnitId) : FullScreenAd(format, std::move(adUnitId)) {}
    void OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) override;
};

/// An interstitial that rewards the player who watches it to the end.
class RewardedAd : public InterstitialAd {
public:
    explicit RewardedAd(std::string adUnitId) : InterstitialAd(AdFormat::Rewarded, std::move(adUnitId)) {}

    /// The player watched to the reward (before OnAdClosed, as a rule).
    std::function<void(const Reward& reward)> OnUserEarnedReward;

protected:
    void OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) override;
};

/// The family handed over loaded by a static Load.
class PresentedAd : public FullScreenAd {
public:
    /// True from the load until the ad is shown.
    [[nodiscard]] bool CanShowAd() const { return m_slot->loaded; }

    std::function<void()> OnAdDidPresentFullScreenContent;
    std::function<void(const AdError& error)> OnAdFailedToPresentFullScreenContent;
    std::function<void()> OnAdDidDismissFullScreenContent;

protected:
    using FullScreenAd::FullScreenAd;
    void OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) override;
};

class AppOpenAd : public PresentedAd {
public:
    /// Completion of a load: the loaded ad, or none and the error.
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

    /// Loads an app-open ad for `adUnitId`; `onLoaded` runs in a later frame. Every screen
    /// orientation is served alike.
    static void Load(std::string adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onLoaded);

    void Show() { ShowAd(); }

private:
    explicit AppOpenAd(std::string adUnitId) : PresentedAd(AdFormat::AppOpen, std::move(adUnitId)) {}
};

class RewardedInterstitialAd : public PresentedAd {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

    static void Load(std::string adUnitId, const AdRequest& request, LoadCallback onLoaded);

    /// Shows the ad; `onUserEarnedReward` runs when the player watched to the reward.
    void Show(std::function<void(const Reward& reward)> onUserEarnedReward);

protected:
    void OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) override;

private:
    explicit RewardedInterstitialAd(std::string adUnitId)
        : PresentedAd(AdFormat::RewardedInterstitial, std::move(adUnitId)) {}

    std::function<void(const Reward&)> m_onReward;
};

}  // namespace kiko::ads
