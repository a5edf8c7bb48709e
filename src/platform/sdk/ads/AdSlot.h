#pragma once
// Internal: the state one ad object shares with the test ad network. The ad object owns its slot;
// the network's pending work holds it weakly, so work for an ad object that is gone is dropped.

#include "platform/sdk/ads/AdTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kiko::ads {

/// The kinds of ad objects.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen, Banner };

constexpr auto EnumNames(AdFormat) {
    return std::to_array<EnumEntry<AdFormat>>({{AdFormat::Interstitial, "Interstitial"},
                                               {AdFormat::Rewarded, "Rewarded"},
                                               {AdFormat::RewardedInterstitial, "RewardedInterstitial"},
                                               {AdFormat::AppOpen, "AppOpen"},
                                               {AdFormat::Banner, "Banner"}});
}

namespace detail {

/// What the network tells an ad object.
enum class AdEvent { Loaded, FailedToLoad, Opened, FailedToShow, Impression, Paid, Clicked, Reward, Closed };

struct AdEventArgs {
    AdError error;
    AdValue value;
    Reward reward;
};

/// The ad object's end of its slot.
class AdListener {
public:
    AdListener() = default;
    AdListener(const AdListener&) = delete;
    AdListener& operator=(const AdListener&) = delete;
    virtual ~AdListener() = default;
    virtual void OnAdEvent(AdEvent event, const AdEventArgs& args) = 0;
};

struct AdSlot {
    AdSlot(AdFormat f, std::string id) : format(f), adUnitId(std::move(id)) {}

    AdFormat format;
    std::string adUnitId;
    /// The ad object; null once it is destroyed, which drops every later callback.
    AdListener* listener = nullptr;
    bool loaded = false;
    bool loading = false;
    /// Counts loads, so that a load replaced by a newer one completes silently.
    std::uint64_t loadSerial = 0;
    std::optional<ResponseInfo> responseInfo;

    // Banner views only.
    std::optional<AdSize> size;
    AdPosition position = AdPosition::Top;
    int x = 0;
    int y = 0;
    bool visible = true;
};

}  // namespace detail
}  // namespace kiko::ads
