// The window under Xvfb: what it draws, how the mouse reaches the game and the ad overlay, the
// world from the live camera, screenshots, and the ways it fails.

#include "TestEngine.h"

#include "app/Driver.h"
#include "app/PlayWindow.h"
#include "app/Session.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAds.h"
#include "platform/sdk/ads/TestAdNetwork.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowView.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#ifndef KIKO_BINARY
#error "KIKO_BINARY must name the kiko program"
#endif

namespace kiko {
namespace {

using ::testing::HasSubstr;
using window::Image;

constexpr double kFrame = 1.0 / 60;

// A menu scene: a title, a Play button that opens the next menu, and an image whose sprite's
// picture is not a PNG.
void WriteMenuFixture(const test::TempDir& dir) {
    // The engine takes its scenes from this list when it starts, so the fixture has to be written
    // before Start is called.
    dir.Write("Scenes/BuildList.json", R"({ "scenes": ["Menu"] })");
    // The pieces have flat colours, so a test can compare the single pixel at a piece's centre.
    // The button's argument names the menu file written below, whose instance is found as
    // "LevelSelection(Clone)".
    dir.Write("Scenes/Menu.json", R"({ "objects": [
      { "name": "MenuManager", "components": [ { "type": "MenuManager" } ] },
      { "name": "Canvas", "children": [
        { "name": "Title", "components": [
            { "type": "RectTransform", "anchoredPosition": [960, 900], "sizeDelta": [1200, 200] },
            { "type": "Text", "text": "KIKO", "fontSize": 150, "alignment": "MiddleCenter", "color": [0, 0, 0, 1] } ] },
        { "name": "Play", "components": [
            { "type": "RectTransform", "anchoredPosition": [960, 450], "sizeDelta": [480, 180] },
            { "type": "Image", "color": [0.1, 0.6, 0.2, 1] },
            { "type": "Button", "onClick": [
                { "target": "MenuManager", "component": "MenuManager", "method": "InstantiateMenu", "arg": "LevelSelection" } ] } ] },
        { "name": "Badge", "components": [
            { "type": "RectTransform", "anchoredPosition": [200, 150], "sizeDelta": [160, 160] },
            { "type": "Image", "color": [0.9, 0.2, 0.7, 1], "sprite": "Sprites/Broken" } ] },
        { "name": "Icon", "components": [
            { "type": "RectTransform", "anchoredPosition": [500, 150], "sizeDelta": [160, 160] },
            { "type": "Image", "sprite": "Sprites/Blue" } ] },
        { "name": "Gauge", "components": [
            { "type": "RectTransform", "anchoredPosition": [1500, 150], "sizeDelta": [400, 80] },
            { "type": "Image", "color": [0.8, 0.1, 0.1, 1], "fillAmount": 0.5 } ] } ] } ] })");
    dir.Write("Resources/Menus/LevelSelection.json", R"({ "children": [ { "name": "Title",
        "components": [ { "type": "Text", "text": "Level Selection" } ] } ] })");
    // The sprite's description is valid and only its picture is not, so the failure comes when the
    // picture is decoded, not when the sprite is looked up.
    dir.Write("Sprites/Broken.json", R"({ "width": 64, "height": 64, "image": "Sprites/Broken.png" })");
    dir.Write("Sprites/Broken.png", "not a picture");
    dir.Write("Sprites/Blue.json", R"({ "width": 4, "height": 4, "image": "Sprites/Blue.png" })");
    Image blue{4, 4, {}};
    // Sixteen opaque pixels of four bytes each, all the same blue, so stretching the sprite to the
    // size of its rectangle leaves the colour at its centre unchanged.
    for (int i = 0; i < 16; ++i) blue.rgba.insert(blue.rgba.end(), {20, 40, 230, 255});
    // Comes after the JSON files, whose writing has already made the Sprites folder.
    window::WritePng(dir.Path() / "Sprites/Blue.png", blue);
}

// Notes the app's pause and focus notifications.
class PauseRecorder : public EngineService {
public:
    // No test constructs the recorder: Service<PauseRecorder>() hands it out. A test asks for it
    // before the events it wants to count, so that it is there to hear them.
    explicit PauseRecorder(Engine& /*engine*/) {}
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    // Every call is kept in order, repeats included, so two overlapping pauses can be told from a
    // single one.
    std::vector<bool> pauses;
    std::vector<bool> focus;
};

// Compares each channel by itself and leaves alpha out. The default tolerance of 0.06 is about 15
// steps of 255, room for blending and rounding but not for another of the fixture's colours.
bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Runs a real window, a session with its engine, and the view that joins them. Input is pushed
// into SDL's queue and takes effect in the frames run afterwards; pictures are read back with
// Capture. There is no SetUp: a test writes its assets first and then calls Start.
class WindowTest : public ::testing::Test {
protected:
    void Start(const std::filesystem::path& assets) {
        Log::ClearCapture();
        // The size is fixed because tests rely on it: a captured picture is 1280 pixels wide and
        // (640, 360) is the window's centre.
        window = std::make_unique<window::Window>(window::Window::Settings{"kiko test", 1280, 720, false});
        app::Options options;
        options.fresh = true;
        options.assets = assets.string();
        session = std::make_unique<app::Session>(options);
        // The view is built last, as it takes both the engine and the window. The callback is what
        // Escape ends up calling, and it looks up the engine only when it runs.
        view = std::make_unique<window::WindowView>(Engine(), *window, [this] { app::PressBackButton(Engine()); });
    }
    void TearDown() override {
        // Reverse order of Start: the view refers to the engine and the window, so it must go
        // before either of them.
        view.reset();
        session.reset();
        window.reset();
    }
    kiko::Engine& Engine() { return session->GetEngine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine().Frame(kFrame);
    }
    // Feeds the lines to a driver over the same engine, so a script and the test's own frames
    // continue one another. A failed ASSERT leaves only this helper; the test goes on with its
    // next line.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        app::Driver driver(Engine(), kFrame, out);
        const app::DriverResult result = driver.Run(in);
        ASSERT_EQ(result.status, 0) << result.message;
    }
    // Where the centre of a UI object's rectangle is drawn.
    Vector2 CentreOf(const std::string& path) {
        const auto* rect = Engine().FindPath(path)->GetComponent<RectTransform>();
        // WorldRect is in screen units with y pointing up; ToWindow scales the point and turns it
        // into window coordinates with y pointing down, which is what both Pixel and Click take.
        return view->CurrentCanvas().ToWindow(rect->WorldRect().center());
    }
    void Key(SDL_Keycode key, bool down) {
        // Zeroed first, and only the key symbol is filled in. The scancode stays 0, so these
        // events reach only code that goes by the symbol.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window->Handle());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // Only queues the notification. The real window is neither minimized nor does it lose the
    // focus, so the test does not depend on a window manager.
    void WindowEvent(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->Handle());
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
    // A left click at a window point, through SDL's event queue.
    void Click(Vector2 at) {
        // SDL's mouse events carry whole numbers, so the fraction is cut off; the point moves by
        // less than one pixel.
        const auto x = static_cast<Sint32>(at.x);
        const auto y = static_cast<Sint32>(at.y);
        SDL_Event e{};
        // The motion goes first so that the pointer is already over the target when the button
        // goes down.
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window->Handle());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        // Press and release are both queued before the next frame runs, so a click must be noticed
        // even when its two halves arrive together.
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event b{};
            b.type = type;
            b.button.windowID = SDL_GetWindowID(window->Handle());
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            b.button.x = x;
            b.button.y = y;
            SDL_PushEvent(&b);
        }
    }

    // Declared first and so destroyed last: the assets folder outlives the session that reads from
    // it.
    test::TempDir fixture;
    std::unique_ptr<window::Window> window;
    std::unique_ptr<app::Session> session;
    std::unique_ptr<window::WindowView> view;
};

TEST_F(WindowTest, TheMenuShowsItsButtonTitleSpritesAndFillWhereTheyAre) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Frames(2);
    const Image image = view->Capture();
    ASSERT_EQ(image.width, 1280);

    const Vector2 play = CentreOf("Canvas/Play");
    EXPECT_TRUE(Near(image.Pixel(static_cast<int>(play.x), static_cast<int>(play.y)), {0.1f, 0.6f, 0.2f, 1}));
    auto at = [&](Vector2 p) { return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_TRUE(Near(at(CentreOf("Canvas/Badge")), {0.9f, 0.2f, 0.7f, 1})) << "an unreadable picture: the colour";
    EXPECT_TRUE(Near(at(CentreOf("Canvas/Icon")), {20 / 255.0f, 40 / 255.0f, 230 / 255.0f, 1})) << "the sprite's picture";
    // The two points lie a quarter and three quarters of the way across, both far from the edge of
    // the fill at one half, so a soft edge cannot decide the result.
    const Rect gauge = Engine().FindPath("Canvas/Gauge")->GetComponent<RectTransform>()->WorldRect();
    const window::Canvas screen = view->CurrentCanvas();
    const Color red{0.8f, 0.1f, 0.1f, 1};
    EXPECT_TRUE(Near(at(screen.ToWindow({gauge.xMin() + gauge.width * 0.25f, gauge.center().y})), red)) << "filled half";
    EXPECT_FALSE(Near(at(screen.ToWindow({gauge.xMin() + gauge.width * 0.75f, gauge.center().y})), red)) << "empty half";

    // The title's black pixels sit in its rectangle, centred on it.
    const Rect title = Engine().FindPath("Canvas/Title")->GetComponent<RectTransform>()->WorldRect();
    const window::Canvas canvas = view->CurrentCanvas();
    // World y points up and window y down, so the rectangle's top-left corner in the window comes
    // from yMax and the bottom-right one from yMin.
    const Vector2 topLeft = canvas.ToWindow({title.xMin(), title.yMax()});
    const Vector2 bottomRight = canvas.ToWindow({title.xMax(), title.yMin()});
    int dark = 0;
    float sumX = 0;
    // Counts nearly black pixels and adds up their x. The wide tolerance of 0.2 also takes in some
    // of the smoothed glyph edges.
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y)
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x)
            if (Near(image.Pixel(x, y), {0, 0, 0, 1}, 0.2f)) {
                ++dark;
                sumX += static_cast<float>(x);
            }
    EXPECT_GT(dark, 800) << "the label's glyphs";
    // The mean x of the dark pixels has to lie within 40 pixels of the rectangle's middle.
    // EXPECT_GT does not stop the test, so max keeps a title that was not drawn from dividing by
    // zero.
    EXPECT_NEAR(sumX / static_cast<float>(std::max(dark, 1)), (topLeft.x + bottomRight.x) / 2, 40) << "centred";

    int warnings = 0;
    // Each matching entry adds one, as true counts as 1. Start cleared the captured log, so only
    // this run's lines are counted.
    for (const LogEntry& e : Log::Captured())
        warnings += e.level == LogLevel::Warning && e.text.find("Sprites/Broken.png") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one line for the unreadable picture, however often it is drawn";
}

TEST_F(WindowTest, AClickAtTheButtonThroughSdlOpensTheNextMenu) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Frames(2);
    // The click is only queued here; the frames that follow deliver it, run the button's action
    // and create the menu.
    Click(CentreOf("Canvas/Play"));
    Frames(4);
    const GameObject* next = Engine().FindPath("LevelSelection(Clone)");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
}

TEST_F(WindowTest, AFullScreenAdClosesEarlyWithItsCloseButtonAndTheGameResumes) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    auto& network = Engine().Service<ads::TestAdNetwork>();
    // Without a delay the ad is loaded within the two frames after LoadAd.
    network.SetUnitLatency("unit-1", 0);
    // Fetched before the ad is shown, so that the recorder also hears the first pause.
    auto& pauses = Engine().Service<PauseRecorder>().pauses;
    ads::RewardedAd ad("unit-1");
    bool closed = false;
    bool rewarded = false;
    ad.OnAdClosed = [&] { closed = true; };
    ad.OnUserEarnedReward = [&](const ads::Reward&) { rewarded = true; };
    ad.LoadAd({});
    Frames(2);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    Frames(3);
    ASSERT_TRUE(network.AdOnScreen());
    ASSERT_TRUE(view->Overlay().CloseButton());
    const Image covered = view->Capture();
    EXPECT_TRUE(Near(covered.Pixel(640, 360), {28 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}, 0.03f)) << "the ad covers the game";

    // The overlay gives its buttons in window points already, so this centre needs no conversion
    // through the canvas.
    Click(view->Overlay().CloseButton()->Center());
    Frames(5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded) << "closed before the reward";
    EXPECT_FALSE(network.IsAdOnScreen());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(view->Overlay().CloseButton()) << "the overlay is gone";
}

TEST_F(WindowTest, VisitAdvertiserPausesUntilTheClickBack) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    auto& network = Engine().Service<ads::TestAdNetwork>();
    network.SetUnitLatency("unit-2", 0);
    auto& pauses = Engine().Service<PauseRecorder>().pauses;
    ads::InterstitialAd ad("unit-2");
    bool clicked = false;
    ad.OnAdClicked = [&] { clicked = true; };
    ad.LoadAd({});
    Frames(2);
    ad.Show();
    Frames(3);
    ASSERT_TRUE(view->Overlay().VisitButton());
    Click(view->Overlay().VisitButton()->Center());
    Frames(5);
    EXPECT_FALSE(clicked) << "the game hears the click once the app is back";
    ASSERT_TRUE(network.AdOnScreen());
    EXPECT_TRUE(network.AdOnScreen()->atAdvertiser);
    // Were the ad's clock to close it during the trip, it would be gone after these six seconds.
    Engine().RunFor(6, kFrame);  // the ad's time runs out while the player is away
    EXPECT_TRUE(network.IsAdOnScreen()) << "it waits for the player";
    // Any point will do: while the player is away, a click stands for coming back to the app.
    Click({640, 360});
    Frames(5);
    EXPECT_FALSE(network.IsAdOnScreen());
    EXPECT_TRUE(clicked);
    // The ad's own pause and the one for the visit overlap, so both begin before either ends.
    EXPECT_EQ(pauses, (std::vector<bool>{true, true, false, false}));
}

TEST_F(WindowTest, ABannerIsAStripAtItsAnchorAndAClickOpensItsAd) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Engine().Service<ads::TestAdNetwork>().SetUnitLatency("b1", 0);
    ads::BannerView banner("b1", ads::AdSize::Banner, ads::AdPosition::Bottom);
    bool opened = false;
    banner.OnAdOpening = [&] { opened = true; };
    banner.LoadAd({});
    Frames(3);
    ASSERT_TRUE(banner.IsShown());
    const window::Canvas canvas = view->CurrentCanvas();
    // The strip sits on the bottom edge, so its middle is half its height above y = 0.
    const Vector2 strip = canvas.ToWindow({canvas.screenWidth / 2, banner.GetHeightInPixels() / 2});
    // Right end of a centred strip. On a 1920 wide screen a 320 wide banner would end at (1920 +
    // 320) / 2 = 1120, which a scale of 2/3 puts at window x 746; the pixels checked are then 742,
    // inside, and 750, outside.
    const float rightEnd = canvas.ToWindow({(canvas.screenWidth + banner.GetWidthInPixels()) / 2, 0}).x;
    const Image image = view->Capture();
    const Color yellow{250 / 255.0f, 220 / 255.0f, 90 / 255.0f, 1};
    EXPECT_TRUE(Near(image.Pixel(static_cast<int>(rightEnd) - 4, static_cast<int>(strip.y)), yellow)) << "at the bottom, centred";
    EXPECT_FALSE(Near(image.Pixel(static_cast<int>(rightEnd) + 4, static_cast<int>(strip.y)), yellow)) << "as wide as the banner";
    Click(strip);
    Frames(4);
    EXPECT_TRUE(opened);
}

TEST_F(WindowTest, TheGameplayWorldShowsTheHeroineWhereSheStands) {
    Start(KIKO_ASSETS_DIR);
    // The level's opening cutscene hands over to play after 3 s; no app-open ad stops the game.
    Run("ad unit kiko/app-open/tier-1 fail \"No fill.\"\nad unit kiko/app-open/tier-2 fail \"No fill.\"\n"
        "ad unit kiko/app-open/tier-3 fail \"No fill.\"\nprefs set Levels int 3\nrun 3.1\nscene load GamePlay\nrun 4\n");
    GameObject* heroine = ThirdPersonGameController::Instance->currentPlayer.Get();
    ASSERT_NE(heroine, nullptr);
    Image withHer = view->Capture();
    // Aims 0.9 above her position, at the body and not at the ground. Project gives no value for a
    // point the camera cannot show, hence the ASSERT before it is used.
    const std::optional<Vector2> at = view->World().Project(heroine->transform.Position() + Vector3(0, 0.9f, 0));
    ASSERT_TRUE(at);
    const Color her = withHer.Pixel(static_cast<int>(at->x), static_cast<int>(at->y));

    // No frame runs between the two captures, so camera and world stand still and the heroine is
    // the only thing that changes.
    heroine->SetActive(false);
    const Image without = view->Capture();
    EXPECT_FALSE(Near(without.Pixel(static_cast<int>(at->x), static_cast<int>(at->y)), her)) << "an empty spot differs";
}

TEST_F(WindowTest, EveryCharacterAndWorldTemplateDrawsWithoutGlErrors) {
    Start(KIKO_ASSETS_DIR);
    Run("prefs set Levels int 3\nrun 3.1\nscene load GamePlay\nframes 1\n");
    int drawn = 0;
    for (const char* folder : {"Characters", "World"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(KIKO_ASSETS_DIR) / "Resources" / folder)) {
            // Resources names have no extension, so the file's stem is joined to its folder, as in
            // "World/" and the stem.
            const std::string name = std::string(folder) + "/" + entry.path().stem().string();
            const GameObject* source = Resources::Load(name);
            ASSERT_NE(source, nullptr) << name;
            GameObject& copy = Instantiate(*source);
            view->Render();
            // Checked after each template so that a failure names the one just drawn.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
            Destroy(copy);
            // Gives the destroyed copy a frame to go before the next template is drawn.
            Frames(1);
            ++drawn;
        }
    // Keeps the test from passing on folders that are empty or nearly so.
    EXPECT_GT(drawn, 10);
}

TEST_F(WindowTest, KeysWalkTheHeroineEscapePausesAndLeavingTheWindowNotifiesTheApp) {
    Start(KIKO_ASSETS_DIR);
    Run("prefs set Levels int 3\nrun 3.1\nscene load GamePlay\nframes 1\n"
        "call GamePlayManager GamePlayManager.StartGamePlay\nframes 3\n");
    const GameObject* heroine = ThirdPersonGameController::Instance->currentPlayer.Get();
    ASSERT_NE(heroine, nullptr);
    const Vector3 before = heroine->transform.Position();
    // The key counts as held from this event until its release, so the 30 frames make half a
    // second of walking.
    Key(SDLK_w, true);
    Frames(30);
    Key(SDLK_w, false);
    Frames(2);
    EXPECT_GT(glm::length(heroine->transform.Position() - before), 0.5f) << "W walks";

    // Both events are in the queue before a frame runs, so a short tap has to be enough to open
    // the pause menu.
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    Frames(3);
    EXPECT_NE(Engine().FindPath("PauseMenu(Clone)"), nullptr) << "Escape is the pause button";

    // Asked for only now, so that the lists start with the events below.
    auto& recorder = Engine().Service<PauseRecorder>();
    // Focus and pause are told apart: losing and gaining the focus fills one list, minimizing and
    // restoring the other. One pair in each shows that neither kind of event is counted twice.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frames(2);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    EXPECT_EQ(recorder.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
}

TEST(Canvas, TheScreenFitsTheWindowCentredAndPointsMapBothWays) {
    struct Case {
        window::Canvas canvas;
        Vector2 origin;
        float scale;
    };
    // A canvas is screen width and height, then window width and height. The smaller of the two
    // ratios is the scale and the rest is split into equal bands: for 2400 x 1080, 1280 / 2400 is
    // below 720 / 1080, the height becomes 576, and 720 - 576 = 144 leaves 72 above and below.
    for (const Case& c : {Case{{1920, 1080, 1280, 720}, {0, 0}, 2.0f / 3},
                          Case{{2400, 1080, 1280, 720}, {0, 72}, 1280.0f / 2400},  // bands above and below
                          Case{{1920, 1080, 1000, 720}, {0, 78.75f}, 1000.0f / 1920},
                          Case{{1080, 1920, 1280, 720}, {437.5f, 0}, 720.0f / 1920}}) {  // bands beside
        EXPECT_FLOAT_EQ(c.canvas.Scale(), c.scale);
        EXPECT_NEAR(c.canvas.Origin().x, c.origin.x, 1e-3);
        EXPECT_NEAR(c.canvas.Origin().y, c.origin.y, 1e-3);
        // The screen's bottom-left corner is the canvas's bottom-left corner in the window.
        const Vector2 corner = c.canvas.ToWindow({0, 0});
        EXPECT_NEAR(corner.x, c.origin.x, 1e-3);
        // The y axis flips, so screen y = 0 lies at the lower edge of the canvas: in the second
        // case at 72 + 576 = 648.
        EXPECT_NEAR(corner.y, c.origin.y + c.canvas.Size().y, 1e-3);
        // The point is off centre on both axes. The round trip alone would accept a mapping that
        // is wrong in the same way in both directions, which is why the corner is checked first.
        const Vector2 screen(c.canvas.screenWidth * 0.3f, c.canvas.screenHeight * 0.8f);
        const std::optional<Vector2> back = c.canvas.ToScreen(c.canvas.ToWindow(screen));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, screen.x, 0.01);
        EXPECT_NEAR(back->y, screen.y, 0.01);
        // The first case fills the window and has no band to test. In the others half the origin
        // lies inside a band, such as (0, 36) in the second.
        if (c.origin != Vector2(0, 0)) {
            EXPECT_FALSE(c.canvas.ToScreen(c.origin / 2.0f)) << "a band is off the screen";
        }
    }
}

// ---- The program ------------------------------------------------------------------------------

struct Output {
    // The exit status, or -1 when the command could not be started or did not exit normally.
    int status;
    std::string text;
};

// Runs the command through the shell and collects all it prints until it closes its output.
// Standard error is joined to standard output, so the text also holds the error messages.
Output Shell(const std::string& command) {
    Output out{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.text.append(buffer.data(), n);
    // Waits for the command to end. The result is a wait status, not an exit code, so it has to be
    // unpacked with the macros.
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(WindowProgram, WithoutADisplayPlaySaysSoAndPointsAtStory) {
    // No display named, and one named that cannot be opened (no server listens on that socket).
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY ", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65533 "}) {
        // The env prefix changes the variables of this one command only; the test's own display
        // stays as it is for the other window tests.
        const Output out = Shell(std::string(env) + KIKO_BINARY + " play --fresh");
        EXPECT_EQ(out.status, 1) << env << out.text;
        EXPECT_THAT(out.text, HasSubstr("no display")) << env;
        EXPECT_THAT(out.text, HasSubstr("kiko story")) << env;
    }
}

TEST(WindowProgram, AScriptInTheWindowWritesItsScreenshots) {
    test::TempDir dir;
    WriteMenuFixture(dir);
    dir.Write("script.kiko", "run 0.2\nscreenshot menu\nrun 0.1\n");
    // Nothing here creates the "shots" folder, so the program has to. The script's own "screenshot
    // menu" is expected in the same folder, as menu.png.
    const auto last = dir.Path() / "shots" / "last.png";
    const Output out = Shell(std::string(KIKO_BINARY) + " play --fresh --assets " + dir.Path().string() + " --script " +
                             (dir.Path() / "script.kiko").string() + " --screenshot " + last.string());
    ASSERT_EQ(out.status, 0) << out.text;
    for (const auto& file : {last, dir.Path() / "shots" / "menu.png"}) {
        int w = 0, h = 0, channels = 0;
        // Reads the picture's header without decoding its pixels, which is enough to show that a
        // picture was written and how wide it is.
        EXPECT_TRUE(stbi_info(file.c_str(), &w, &h, &channels)) << file;
        EXPECT_EQ(w, 1280);
    }
}

}  // namespace
}  // namespace kiko
