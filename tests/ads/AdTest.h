#pragma once
// An engine over the shipped assets, with an overlay folder for changed settings (each engine
// starts the ad plug-in's static state afresh).

#include "GameTest.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"
#include "ads/CrossPromoManager.h"
#include "ads/LoadAdsController.h"
#include "ads/TierBasedAdManager.h"
#include "platform/sdk/ads/MobileAds.h"

namespace kiko::test {

class AdTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override { Log::ClearCapture(); }
    void TearDown() override { engine.reset(); }

    /// Starts the engine over the shipped assets shadowed by `overlay`, with `device` as profile.
    void StartEngine(const std::filesystem::path& device = {}) {
        engine = std::make_unique<Engine>(
            EngineConfig{KIKO_ASSETS_DIR, {overlay.Path()}, profile.Path() / "prefs.db", profile.Path(), device});
    }
    void Seconds(double s) { engine->RunFor(s, kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    [[nodiscard]] static int CountLogged(std::string_view text) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.text == text;
        return n;
    }
    /// The test controls of the engine's ads backend (the test ad network's).
    [[nodiscard]] static ads::AdNetworkControls& Network() { return *ads::MobileAds::TestControls(); }

    // Members are destroyed in reverse order, so both folders outlive the engine that uses them.
    TempDir profile;
    TempDir overlay;
    std::unique_ptr<Engine> engine;
};

}  // namespace kiko::test
