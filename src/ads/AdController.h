#pragma once
// The one component through which the game uses ads: the kinds of ads, banners and internet
// checks the plug-in shares, and the switches of ad analytics.

#include "platform/engine/Behaviour.h"

#include <array>

namespace kiko {

class AdController : public Behaviour {
public:
    /// The live controller: every controller writes itself here when created.
    static inline Ref<AdController> instance;
    /// Report the SDK's paid events.
    bool sendAdPaidEvents = false;
    /// Ad analytics on or off.
    bool enableAdsAnalysis = true;

    static void Describe(TypeInfo<AdController>& t) {
        t.Field("sendAdPaidEvents", &AdController::sendAdPaidEvents);
        t.Field("enableAdsAnalysis", &AdController::enableAdsAnalysis);
    }

    void Awake() override { instance = this; }

    /// The full-screen ad kinds.
    enum class AdType { STATIC = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3, OPEN_AD = 4 };
    enum class BannerAdTypes { BANNER = 0, ADAPTIVE = 1, NATIVE = 2 };
    /// How the start-up internet check is made.
    enum class InternetType { WebRequest = 0, EngineReachability = 1, Ping = 2 };

    friend constexpr auto EnumNames(AdType) {
        return std::to_array<EnumEntry<AdType>>({{AdType::STATIC, "STATIC"},
                                                 {AdType::INTERSTITIAL, "INTERSTITIAL"},
                                                 {AdType::REWARDED, "REWARDED"},
                                                 {AdType::REWARDED_INTERSTITIAL, "REWARDED_INTERSTITIAL"},
                                                 {AdType::OPEN_AD, "OPEN_AD"}});
    }
    friend constexpr auto EnumNames(BannerAdTypes) {
        return std::to_array<EnumEntry<BannerAdTypes>>(
            {{BannerAdTypes::BANNER, "BANNER"}, {BannerAdTypes::ADAPTIVE, "ADAPTIVE"}, {BannerAdTypes::NATIVE, "NATIVE"}});
    }
    friend constexpr auto EnumNames(InternetType) {
        return std::to_array<EnumEntry<InternetType>>({{InternetType::WebRequest, "WebRequest"},
                                                       {InternetType::EngineReachability, "EngineReachability"},
                                                       {InternetType::Ping, "Ping"}});
    }
};

}  // namespace kiko
