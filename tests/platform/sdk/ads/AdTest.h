#pragma once
// A fixture for the ads SDK stand-in: one transcript of everything the game would hear, ad
// callbacks and the app's pause notifications alike, so that tests can pin their order.

#include "TestEngine.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAds.h"
#include "platform/sdk/ads/TestAdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace kiko::ads::test {

class AdTest : public kiko::test::EngineTest {
protected:
    struct PauseRecorder : Behaviour {
        std::vector<std::string>* transcript = nullptr;
        void OnApplicationPause(bool paused) override { transcript->push_back(paused ? "pause" : "resume"); }
    };

    void SetUp() override {
        EngineTest::SetUp();
        RecordPauses();
    }
    /// Call again after restarting the engine.
    void RecordPauses() {
        GameObject::Create("PauseRecorder").AddComponent<PauseRecorder>().transcript = &heard;
    }
    TestAdNetwork& Network() { return TestAdNetwork::Current(); }

    /// Writes the callbacks of `ad` into the transcript.
    template <class Ad>
    void Record(Ad& ad) {
        ad.OnAdDidRecordImpression = [this] { heard.push_back("impression"); };
        ad.OnAdClicked = [this] { heard.push_back("clicked"); };
        ad.OnPaidEvent = [this](const AdValue& v) {
            heard.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + " " +
                            std::string(EnumName(v.precision)));
        };
        if constexpr (std::is_base_of_v<InterstitialAd, Ad>) {
            ad.OnAdLoaded = [this] { heard.push_back("loaded"); };
            ad.OnAdFailedToLoad = [this](const AdError& e) { heard.push_back("failed to load: " + e.message); };
            ad.OnAdOpening = [this] { heard.push_back("opening"); };
            ad.OnAdFailedToShow = [this](const AdError& e) { heard.push_back("failed to show: " + e.message); };
            ad.OnAdClosed = [this] { heard.push_back("closed"); };
        }
        if constexpr (std::is_same_v<RewardedAd, Ad>)
            ad.OnUserEarnedReward = [this](const Reward& r) { heard.push_back("reward " + r.type); };
        if constexpr (std::is_base_of_v<PresentedAd, Ad>) {
            ad.OnAdDidPresentFullScreenContent = [this] { heard.push_back("opening"); };
            ad.OnAdFailedToPresentFullScreenContent = [this](const AdError& e) {
                heard.push_back("failed to show: " + e.message);
            };
            ad.OnAdDidDismissFullScreenContent = [this] { heard.push_back("closed"); };
        }
    }

    /// The transcript so far, emptied.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

using Lines = std::vector<std::string>;

}  // namespace kiko::ads::test
