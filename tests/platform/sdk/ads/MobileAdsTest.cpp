// The SDK's face on a backend of the app's choosing: the ad objects and the global calls reach it
// and nothing else, and a backend that serves real ads offers no test controls.

#include "TestEngine.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAds.h"
#include "platform/sdk/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiko::ads {
namespace {

/// Records what the face asks for; loads complete when the test says.
struct RecordingBackend : EngineService, AdsBackend {
    explicit RecordingBackend(Engine& /*engine*/) {}

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        calls.push_back("initialize");
        // Kept, not called, so the test decides when initialization completes.
        initialized = std::move(onComplete);
    }
    void SetRequestConfiguration(RequestConfiguration c) override { configuration = std::move(c); }
    [[nodiscard]] const RequestConfiguration& GetRequestConfiguration() const override { return configuration; }
    void Register(const std::shared_ptr<detail::AdSlot>& slot) override {
        calls.push_back("register " + std::string(EnumName(slot->format)) + " " + slot->adUnitId);
    }
    void Load(const std::shared_ptr<detail::AdSlot>& slot, LoadDone done) override {
        calls.push_back("load " + slot->adUnitId);
        // Holding the slot keeps it alive until the test completes the load.
        pending.push_back({slot, std::move(done)});
    }
    // Only noted: the slot's loaded flag stays as it was and no event is raised.
    void Show(const std::shared_ptr<detail::AdSlot>& slot) override { calls.push_back("show " + slot->adUnitId); }
    void Impress(const std::shared_ptr<detail::AdSlot>& slot) override { calls.push_back("impress " + slot->adUnitId); }
    void Deliver(const std::shared_ptr<detail::AdSlot>& slot, detail::AdEvent event,
                 const detail::AdEventArgs& args) override {
        // Passes the event on at once, with no holding back while the app is paused.
        if (slot->listener) slot->listener->OnAdEvent(event, args);
    }
    /// Completes the oldest load: filled, or failed with `error`.
    void Complete(const std::optional<AdError>& error = std::nullopt) {
        // Needs at least one pending load, as front() on an empty vector is undefined. The entry
        // is moved out and erased before `done` runs, so a callback that starts another load can
        // append to the list without disturbing this one.
        auto [slot, done] = std::move(pending.front());
        pending.erase(pending.begin());
        // Set before `done`, so that a callback asking IsLoaded already gets the new answer.
        slot->loaded = !error;
        done(slot, error);
    }

    struct Pending {
        std::shared_ptr<detail::AdSlot> slot;
        LoadDone done;
    };
    std::vector<std::string> calls;
    std::vector<Pending> pending;
    RequestConfiguration configuration;
    std::function<void(const InitializationStatus&)> initialized;
};

class MobileAdsTest : public kiko::test::EngineTest {
protected:
    void SetUp() override {
        // Chosen before the base SetUp, so anything that reaches for the ads while the engine
        // starts already finds this backend. The factory and Backend() below ask the engine for
        // the same service and so get the same object.
        MobileAds::UseBackend([](Engine& e) -> AdsBackend& { return e.Service<RecordingBackend>(); });
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The choice is not tied to one engine, so without this reset it would carry over to later
        // tests in the same process. It comes after the base TearDown so that the backend stays
        // chosen while the engine shuts down.
        MobileAds::UseBackend(nullptr);
    }
    RecordingBackend& Backend() { return engine->Service<RecordingBackend>(); }
};

TEST_F(MobileAdsTest, TheFaceReachesTheBackendTheAppChose) {
    // Compares addresses, to prove it is the same object. The cast picks the AdsBackend part of a
    // class with two bases, which need not start where the object does.
    EXPECT_EQ(&MobileAds::Backend(), static_cast<AdsBackend*>(&Backend()));
    EXPECT_EQ(MobileAds::TestControls(), nullptr);

    // The configuration is stored without a line in `calls`, so it is checked here and does not
    // appear in the list at the end.
    MobileAds::SetRequestConfiguration({TagForChildDirectedTreatment::True, {"SIMULATOR"}});
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, std::vector<std::string>{"SIMULATOR"});
    bool started = false;
    MobileAds::Initialize([&](const InitializationStatus&) { started = true; });
    // Fatal on failure, because calling an empty std::function throws.
    ASSERT_TRUE(Backend().initialized);
    Backend().initialized({});
    EXPECT_TRUE(started);

    InterstitialAd interstitial("unit-1");
    std::vector<std::string> heard;
    interstitial.OnAdLoaded = [&] { heard.push_back("loaded"); };
    interstitial.LoadAd({});
    // Runs the ad's callback inside this call, so no frame has to be stepped. Each load is
    // completed before the next begins, so the oldest pending one is always the one just made.
    Backend().Complete();
    EXPECT_TRUE(interstitial.IsLoaded());
    interstitial.Show();

    BannerView banner("banner-1", AdSize::Banner, AdPosition::Bottom);
    banner.OnAdFailedToLoad = [&](const AdError& e) { heard.push_back("banner failed: " + e.GetMessage()); };
    banner.LoadAd({});
    Backend().Complete(AdError{"No fill."});

    std::shared_ptr<AppOpenAd> open;
    AppOpenAd::Load("open-1", ScreenOrientation::LandscapeLeft, {},
                    [&](std::shared_ptr<AppOpenAd> ad, std::optional<AdError>) { open = std::move(ad); });
    Backend().Complete();
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->CanShowAd());

    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "banner failed: No fill."}));
    // The full list is compared, so an extra call fails the test as surely as a missing one. Each
    // unit must be registered before it is loaded, and only the interstitial is shown.
    EXPECT_EQ(Backend().calls,
              (std::vector<std::string>{"initialize", "register Interstitial unit-1", "load unit-1", "show unit-1",
                                        "register Banner banner-1", "load banner-1", "register AppOpen open-1",
                                        "load open-1"}));
}

}  // namespace
}  // namespace kiko::ads
