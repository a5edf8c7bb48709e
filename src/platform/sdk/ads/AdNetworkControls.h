#pragma once
// What an ads backend offers to tests, the driver and the built-in player: how its units fill and
// how the next full-screen show ends, the ad on screen and the player's actions on it, and the
// live ad objects for debug prints. A backend that serves real ads offers none of it.

#include "platform/sdk/ads/AdSlot.h"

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

    /// Makes the unit fill, or fail its loads with `message` (an empty message keeps the last one).
    virtual void SetUnitFill(const std::string& adUnitId, bool fill, std::string message = {}) = 0;
    /// Real seconds from a load of the unit to its completion (0: the next frame).
    virtual void SetUnitLatency(const std::string& adUnitId, double seconds) = 0;
    /// How the next full-screen show ends; the show after it goes by the settings again.
    virtual void SetNextShowOutcome(ShowOutcome outcome) = 0;
    /// Whether the ad servers can be reached (at first they can).
    virtual void SetConnected(bool connected) = 0;

    /// True while a full-screen ad covers the app.
    [[nodiscard]] virtual bool IsAdOnScreen() const = 0;
    /// The opened full-screen ad, or nothing.
    [[nodiscard]] virtual std::optional<AdOnScreenInfo> AdOnScreen() const = 0;
    /// The player closes the ad on screen early (in the next frame): unrewarded, then closed.
    virtual void CloseAdOnScreen() = 0;

    [[nodiscard]] virtual std::vector<BannerViewInfo> BannerViews() const = 0;
    [[nodiscard]] virtual std::vector<FullScreenAdInfo> FullScreenAds() const = 0;
};

}  // namespace kiko::ads
