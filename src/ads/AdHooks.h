#pragma once
// What the ad plug-in asks of the game above it, which it may not include: the background music
// around a full-screen ad, the no-video alert, and the ad events and device settings that the
// analytics folder handles. The folders above fill these at every engine's start
// (KIKO_AT_APP_START); an empty hook does nothing.

#include "ads/AdConstants.h"
#include "platform/sdk/ads/AdTypes.h"

#include <functional>
#include <string>

namespace kiko {

class GameObject;

struct AdHooks {
    /// The background music stops while a full-screen ad is up and plays again after it.
    static inline std::function<void()> stopMusic, playMusic;
    /// A rewarded ad was asked for without internet: the game's no-video alert.
    static inline std::function<void()> showNoVideoAlert;
    /// One ad event, and one paid event (the ad and its value may be gone), for analytics.
    static inline std::function<void(AdConstants::AdsAnalysisState)> adAnalysis;
    static inline std::function<void(const std::string& adString, const ads::ResponseInfo*, const ads::AdValue*)>
        paidAnalysis;
    /// The ads SDK is about to start: the device model is reported.
    static inline std::function<void()> sendDeviceModel;
    /// The device tiering on the object made from "RemoteDeviceSettings": its device settings and
    /// low-end models applied from these texts, and the low-memory settings.
    static inline std::function<void(GameObject& settings, const std::string& deviceJson, const std::string& lowEndJson)>
        applyDeviceSettings;
    static inline std::function<void(GameObject& settings)> applyLowMemorySettings;

    template <class... Args, class... Given>
    static void Call(const std::function<void(Args...)>& hook, Given&&... args) {
        if (hook) hook(std::forward<Given>(args)...);
    }
};

}  // namespace kiko
