#pragma once
// Values the mobile ads SDK hands to the game and takes from it: requests, errors, paid values,
// response information, rewards, initialisation status, request configuration, banner sizes and
// positions. Plain data; the ad objects are in FullScreenAds.h and BannerView.h.

#include "platform/engine/Enum.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kiko::ads {

/// A request for an ad. The test network serves every request alike, so it carries nothing.
struct AdRequest {};

/// Why a load or a show failed.
struct AdError {
    std::string message;

    [[nodiscard]] const std::string& GetMessage() const { return message; }
};

/// The revenue of one paid impression.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    friend constexpr auto EnumNames(PrecisionType) {
        return std::to_array<EnumEntry<PrecisionType>>({{PrecisionType::Unknown, "Unknown"},
                                                        {PrecisionType::Estimated, "Estimated"},
                                                        {PrecisionType::PublisherProvided, "PublisherProvided"},
                                                        {PrecisionType::Precise, "Precise"}});
    }

    /// Millionths of the currency unit.
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    PrecisionType precision = PrecisionType::Unknown;
};

/// What served an ad: set when a load completes, filled or not.
struct ResponseInfo {
    std::string responseId;
    /// The class name of the mediation adapter that served the ad ("" when nothing was served).
    std::string mediationAdapterClassName;

    [[nodiscard]] const std::string& GetMediationAdapterClassName() const { return mediationAdapterClassName; }
};

/// What the player earned by watching a rewarded ad to its end.
struct Reward {
    std::string type;
    double amount = 0;
};

/// Whether a mediation adapter finished starting.
enum class AdapterState { NotReady = 0, Ready = 1 };

constexpr auto EnumNames(AdapterState) {
    return std::to_array<EnumEntry<AdapterState>>(
        {{AdapterState::NotReady, "NotReady"}, {AdapterState::Ready, "Ready"}});
}

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    /// Seconds the adapter took to start.
    double latency = 0;
};

/// Handed to the initialisation's completion: every adapter by name, in name order.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;

    [[nodiscard]] const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapterStatusMap; }
};

enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

/// Settings that apply to every later request.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    /// Devices that receive test ads.
    std::vector<std::string> testDeviceIds;
};

/// Where a banner view is anchored; Custom places its top-left corner at given pixels.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

constexpr auto EnumNames(AdPosition) {
    return std::to_array<EnumEntry<AdPosition>>({{AdPosition::Top, "Top"},
                                                 {AdPosition::Bottom, "Bottom"},
                                                 {AdPosition::TopLeft, "TopLeft"},
                                                 {AdPosition::TopRight, "TopRight"},
                                                 {AdPosition::BottomLeft, "BottomLeft"},
                                                 {AdPosition::BottomRight, "BottomRight"},
                                                 {AdPosition::Center, "Center"},
                                                 {AdPosition::Custom, "Custom"}});
}

/// A banner size in density-independent points (160 points per inch). Sizes that depend on the
/// screen (smart, adaptive, full width) are resolved against the device's screen when measured.
class AdSize {
public:
    enum class Type { Standard, SmartBanner, AnchoredAdaptive };
    enum class Orientation { Current, Landscape, Portrait };

    /// A width that stands for the screen's whole width.
    static constexpr int FullWidth = -1;

    static const AdSize Banner;           // 320 × 50
    static const AdSize MediumRectangle;  // 300 × 250
    /// The screen's width; 32, 50 or 90 high for screens up to 400, up to 720 or over 720 points high.
    static const AdSize SmartBanner;

    AdSize(int width, int height) : m_width(width), m_height(height) {}

    /// An anchored adaptive banner `width` points wide (or FullWidth): 15% of the screen's
    /// height in that orientation, between 50 and 90 points high.
    [[nodiscard]] static AdSize GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    [[nodiscard]] static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width);
    [[nodiscard]] static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    [[nodiscard]] Type AdType() const { return m_type; }
    /// The size in points on the current screen.
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    /// "Banner 320x50", "MediumRectangle 300x250", "SmartBanner 960x50", "AnchoredAdaptive 960x81",
    /// "Custom 200x40": for debug prints.
    [[nodiscard]] std::string ToString() const;

    friend bool operator==(const AdSize&, const AdSize&) = default;

private:
    AdSize(Type type, int width, int height, Orientation orientation)
        : m_type(type), m_width(width), m_height(height), m_orientation(orientation) {}

    Type m_type = Type::Standard;
    int m_width = 0;
    int m_height = 0;
    Orientation m_orientation = Orientation::Current;
};

/// Points to pixels on the current screen (dpi / 160 pixels per point).
[[nodiscard]] float PointsToPixels(float points);

}  // namespace kiko::ads
