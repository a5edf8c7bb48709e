/*
 * Drives BannerView against the test ad network on a simulated phone of known size, covering pixel
 * sizes, loading, hiding, destroying and a click that opens the ad. A test sets a unit's latency
 * or fill first, then loads a view and steps time, because results arrive on later frames.
 * Callbacks and pause notifications land in the inherited transcript. Heard() returns and empties
 * it, so a check covers only what came since the last one.
 */
#include "AdTest.h"

namespace kiko::ads::test {
namespace {

class BannerViewTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        // A 2400 × 1080 landscape phone at 480 dpi: 800 × 360 points.
        const auto profile = assets.Write(
            "phone.json",
            R"({ "screen": { "width": 2400, "height": 1080, "dpi": 480, "orientation": "LandscapeLeft" } })");
        // The old engine has to go first: make_unique would otherwise build the new one while the
        // old one is still alive.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{assets.Path(), {}, {}, {}, profile});
        RecordPauses();
    }

    // Hides the base class's Record template, which hooks no load, opening or closed callbacks for
    // a banner. Its paid line is shorter too, with the amount only.
    void Record(BannerView& view) {
        view.OnAdLoaded = [this] { heard.push_back("loaded"); };
        view.OnAdFailedToLoad = [this](const AdError& e) { heard.push_back("failed to load: " + e.message); };
        view.OnAdDidRecordImpression = [this] { heard.push_back("impression"); };
        view.OnAdOpening = [this] { heard.push_back("opening"); };
        view.OnAdClosed = [this] { heard.push_back("closed"); };
        view.OnPaidEvent = [this](const AdValue& v) { heard.push_back("paid " + std::to_string(v.valueMicros)); };
    }
};

TEST_F(BannerViewTest, SizesInPixelsFollowTheScreen) {
    struct Case {
        const char* name;
        AdSize size;
        float width;
        float height;
    };
    // The screen has 3 pixels to a point (2400 / 800), so 320 points make 960 pixels. The phone
    // lies in landscape, so the current-orientation size gets the landscape height of 162 pixels
    // (54 points), not the portrait 270.
    const Case cases[] = {
        {"standard", AdSize::Banner, 960, 150},
        {"medium rectangle", AdSize::MediumRectangle, 900, 750},
        {"smart", AdSize::SmartBanner, 2400, 96},
        {"landscape adaptive, full width", AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
         2400, 162},
        {"portrait adaptive", AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(320), 960, 270},
        {"current orientation adaptive", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(400), 1200,
         162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BannerView view("banner", c.size, AdPosition::Bottom);
        EXPECT_FLOAT_EQ(view.GetWidthInPixels(), c.width);
        EXPECT_FLOAT_EQ(view.GetHeightInPixels(), c.height);
    }
}

TEST_F(BannerViewTest, ALoadedViewIsOnScreenUntilHiddenOrDestroyed) {
    Network().SetUnitLatency("banner", 0.25);
    BannerView view("banner", AdSize::Banner, AdPosition::Top);
    Record(view);
    view.LoadAd({});
    Frames(1);
    EXPECT_FALSE(view.IsShown());
    Seconds(0.25);
    EXPECT_EQ(Heard(), (Lines{"loaded", "impression", "paid 2000"}));
    EXPECT_TRUE(view.IsShown());
    EXPECT_EQ(view.GetResponseInfo()->mediationAdapterClassName, "TestNetworkAdapter");

    view.Hide();
    EXPECT_FALSE(view.IsShown());
    // Hiding keeps the view registered and its ad loaded; only the shown flag drops.
    ASSERT_EQ(Network().BannerViews().size(), 1u);
    const BannerViewInfo info = Network().BannerViews()[0];
    EXPECT_EQ(info.adUnitId, "banner");
    EXPECT_EQ(info.size, "Banner 320x50");
    EXPECT_EQ(info.position, AdPosition::Top);
    EXPECT_TRUE(info.loaded);
    EXPECT_FALSE(info.shown);

    view.Show();
    EXPECT_TRUE(view.IsShown());
    view.Destroy();
    // Neither call may revive a destroyed view. The second that follows outlasts the 0.25 s
    // latency, so a load that had started would be heard.
    view.Show();
    view.LoadAd({});
    Seconds(1);
    EXPECT_FALSE(view.IsShown());
    EXPECT_TRUE(Network().BannerViews().empty());
    EXPECT_EQ(Heard(), Lines{});
}

TEST_F(BannerViewTest, AFailedLoadShowsNothing) {
    Network().SetUnitFill("native", false, "No fill.");
    BannerView view("native", AdSize::MediumRectangle, 10, 20);
    Record(view);
    view.LoadAd({});
    Seconds(2);
    EXPECT_EQ(Heard(), Lines{"failed to load: No fill."});
    EXPECT_FALSE(view.IsShown());
    // A view built from coordinates instead of a named position reports Custom.
    EXPECT_EQ(view.Position(), AdPosition::Custom);
}

TEST_F(BannerViewTest, ThePlayerOpeningTheBannersAdPausesTheApp) {
    Network().SetUnitLatency("banner", 0);
    BannerView view("banner", AdSize::Banner, AdPosition::Bottom);
    Record(view);
    EXPECT_FALSE(Network().ClickBanner("banner")) << "not on screen yet";
    view.LoadAd({});
    Frames(1);
    // Drops the lines of the load, so that the next check sees the click alone.
    Heard();
    EXPECT_TRUE(Network().ClickBanner("banner"));
    Seconds(10);
    EXPECT_EQ(Heard(), (Lines{"opening", "pause", "resume", "closed"}));
}

}  // namespace
}  // namespace kiko::ads::test
