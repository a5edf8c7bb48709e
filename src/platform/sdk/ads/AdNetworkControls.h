#pragma once
// What an ads backend offers to tests, the driver and the built-in player: how its units fill and
// how the next full-screen show ends, the ad on screen and the player's actions on it, and the
// live ad objects for debug prints. A backend that serves real ads offers none of it.

#include "platform/engine/Types.h"
#include "platform/sdk/ads/AdSlot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kiko::ads {

/// How the next full-screen ad ends.
enum class ShowOutcome { Watch, Close, Fail };

constexpr auto EnumNames(ShowOutcome) {
    // The driver's words ("ad next watch|close|fail") are the settings' words too.
    return std::to_array<EnumEntry<ShowOutcome>>(
        {{ShowOutcome::Watch, "watch"}, {ShowOutcome::Close, "close"}, {ShowOutcome::Fail, "fail"}});
}

/// The behaviour of one ad unit id.
struct AdUnitBehaviour {
    std::string adUnitId;
    bool fill = true;
    /// The load error's message when the unit does not fill.
    std::string errorMessage = "No fill.";
    /// Real seconds from the load call to its completion (0: the next frame).
    double latency = 1.0;
    std::int64_t valueMicros = 2000;
    std::string currencyCode = "USD";
    AdValue::PrecisionType precision = AdValue::PrecisionType::Estimated;
    /// The mediation adapter class name in the response information.
    std::string adapter = "TestNetworkAdapter";
    std::string rewardType = "coins";
    double rewardAmount = 1;

    static void Describe(TypeInfo<AdUnitBehaviour>& t);
};

/// How a full-screen show goes.
struct ShowPlan {
    ShowOutcome outcome = ShowOutcome::Watch;
    /// Real seconds from opening to the end.
    double onScreenSeconds = 5;
    /// The earned reward comes after the closed callback, `rewardDelay` real seconds later.
    bool rewardAfterClose = false;
    /// The player clicks through to the store and comes back while the ad is on screen.
    bool clickThrough = false;
    /// The ad stays on screen until the player switches away and back.
    bool neverCloses = false;
    /// With rewardAfterClose: real seconds from the close to the reward (0: at once).
    double rewardDelay = 0;

    static void Describe(TypeInfo<ShowPlan>& t);
};

/// A live banner view, for debug prints.
struct BannerViewInfo {
    std::string adUnitId;
    std::string size;
    AdPosition position = AdPosition::Top;
    /// The view's size in pixels, and for a Custom position its top-left corner in pixels from
    /// the screen's top-left corner.
    float width = 0;
    float height = 0;
    float x = 0;
    float y = 0;
    bool loaded = false;
    bool shown = false;
};

/// The full-screen ad on screen, as the player sees it.
struct AdOnScreenInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    /// Real seconds until it ends; none for an ad that never closes by itself.
    std::optional<double> secondsLeft;
    /// The player (or the show's plan) clicked through and is at the advertiser's store.
    bool atAdvertiser = false;
};

/// A live full-screen ad object, for debug prints.
struct FullScreenAdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    bool loading = false;
    bool loaded = false;
    bool onScreen = false;
};

class AdNetworkControls {
public:
    AdNetworkControls() = default;
    AdNetworkControls(const AdNetworkControls&) = delete;
    AdNetworkControls& operator=(const AdNetworkControls&) = delete;
    virtual ~AdNetworkControls() = default;

    /// Whether the SDK's start-up has completed.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    /// Whether start-up is never to complete (from the next Initialize on).
    virtual void SetInitNeverCompletes(bool never) = 0;
    /// The behaviour `adUnitId` is served with.
    [[nodiscard]] virtual AdUnitBehaviour Unit(const std::string& adUnitId) const = 0;
    /// Makes the unit fill, or fail its loads with `message` (an empty message keeps the last one).
    virtual void SetUnitFill(const std::string& adUnitId, bool fill, std::string message = {}) = 0;
    /// Real seconds from a load of the unit to its completion (0: the next frame).
    virtual void SetUnitLatency(const std::string& adUnitId, double seconds) = 0;
    /// The plan of the next full-screen show, editable until that show starts; the show after it
    /// goes by the settings again.
    virtual ShowPlan& NextShow() = 0;
    /// How the next full-screen show ends (NextShow's outcome).
    virtual void SetNextShowOutcome(ShowOutcome outcome) = 0;
    /// Whether the ad servers can be reached (at first they can).
    virtual void SetConnected(bool connected) = 0;

    /// True while a full-screen ad covers the app.
    [[nodiscard]] virtual bool IsAdOnScreen() const = 0;
    /// The opened full-screen ad, or nothing.
    [[nodiscard]] virtual std::optional<AdOnScreenInfo> AdOnScreen() const = 0;
    // The player at a window (each takes effect in the next frame).
    /// Closes the ad on screen early: unrewarded, the app resumed, then closed.
    virtual void CloseAdOnScreen() = 0;
    /// Clicks through to the advertiser: clicked, and the app paused for the store.
    virtual void VisitAdvertiser() = 0;
    /// Comes back from the advertiser's store: the app resumes.
    virtual void ReturnFromAdvertiser() = 0;
    /// Opens the ad of the first shown banner view of `adUnitId`: opening → app paused; after the
    /// show's on-screen time, app resumed → closed. False when no such view is shown.
    virtual bool ClickBanner(const std::string& adUnitId) = 0;

    [[nodiscard]] virtual std::vector<BannerViewInfo> BannerViews() const = 0;
    [[nodiscard]] virtual std::vector<FullScreenAdInfo> FullScreenAds() const = 0;
};

}  // namespace kiko::ads
