// The window under Xvfb: what it draws, how the mouse reaches the game and the ad overlay, the
// world from the live camera, screenshots, and the ways it fails.

#include "KikoProcess.h"
#include "TestEngine.h"

#include "app/Driver.h"
#include "app/PlayWindow.h"
#include "app/Session.h"
#include "platform/device/Device.h"
#include "platform/input/InputState.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/FullScreenAds.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowView.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <imgui.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#ifndef KIKO_BINARY
#error "KIKO_BINARY must name the kiko program"
#endif

namespace kiko {
namespace {

using ::testing::HasSubstr;
using window::Image;

// Plays the game in a real SDL window and checks what is drawn and what input does. WindowTest
// builds the window, a game session and the view that joins them; tests put events in SDL's queue
// or run driver scripts, let frames pass, then look at game objects or at the pixels of a capture.
// Points go from the game's screen, y up, to the window, y down, through the view's canvas. Some
// tests use a small written scene and others the shipped assets. The WindowProgram tests start the
// built program as a separate process and judge its exit status, output and files.
constexpr double kFrame = 1.0 / 60;

// A menu scene: a title, a Play button that opens the next menu, and an image whose sprite's
// picture is not a PNG.
void WriteMenuFixture(const test::TempDir& dir) {
    dir.Write("Scenes/BuildList.json", R"({ "scenes": ["Menu"] })");
    // Positions are rectangle centres in a 1920 × 1080 layout, y up. With a screen of that size in
    // the 1280 × 720 window, Play at (960, 450) is drawn at (640, 420): 960 × 2/3 across, and
    // (1080 - 450) × 2/3 down.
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
    // What Play opens: the button passes "LevelSelection" to the menu manager, and the new object
    // is found as LevelSelection(Clone).
    dir.Write("Resources/Menus/LevelSelection.json", R"({ "children": [ { "name": "Title",
        "components": [ { "type": "Text", "text": "Level Selection" } ] } ] })");
    dir.Write("Sprites/Broken.json", R"({ "width": 64, "height": 64, "image": "Sprites/Broken.png" })");
    dir.Write("Sprites/Broken.png", "not a picture");
    dir.Write("Sprites/Blue.json", R"({ "width": 4, "height": 4, "image": "Sprites/Blue.png" })");
    Image blue{4, 4, {}};
    // Sixteen opaque RGBA pixels, 64 bytes in all, to match the 4 × 4 size above.
    for (int i = 0; i < 16; ++i) blue.rgba.insert(blue.rgba.end(), {20, 40, 230, 255});
    window::WritePng(dir.Path() / "Sprites/Blue.png", blue);
}

// Notes the app's pause and focus notifications.
class PauseRecorder : public EngineService {
public:
    explicit PauseRecorder(Engine& /*engine*/) {}
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
    // In order of arrival, so {true, false} means one pause and then one return.
    std::vector<bool> pauses;
    std::vector<bool> focus;
};

// Compares channel by channel and ignores alpha. The default tolerance of 0.06 is about 15 steps
// of a 0 to 255 channel.
bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Start is called by each test rather than by SetUp, because the assets folder differs and fixture
// files must be written first.
class WindowTest : public ::testing::Test {
protected:
    void Start(const std::filesystem::path& assets) {
        // Cleared before anything loads, so the warnings counted later are those of this start.
        Log::ClearCapture();
        // Several tests use this size as plain numbers: the middle is (640, 360), and touches are
        // divided by 1280 and 720.
        window = std::make_unique<window::Window>(window::Window::Settings{"kiko test", 1280, 720, false});
        app::Options options;
        options.fresh = true;
        options.assets = assets.string();
        session = std::make_unique<app::Session>(options);
        // The view is told here what going back means. It needs both the session's engine and the
        // window, so it is made last.
        view = std::make_unique<window::WindowView>(Engine(), *window, [this] { app::PressBackButton(Engine()); });
    }
    // Taken down in the reverse order of Start, since the view uses the other two. Ads and banners
    // that are local to a test are already gone by now, while the engine still stood.
    void TearDown() override {
        view.reset();
        session.reset();
        window.reset();
    }
    // Valid only after Start, which makes the session.
    kiko::Engine& Engine() { return session->GetEngine(); }
    // Queued SDL events reach the game during these frames; the view is not called here because it
    // takes its part in the engine's own frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine().Frame(kFrame);
    }
    // Plays driver commands on the running game. Each call has a new driver, but what the commands
    // did to the engine stays for the next call.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        app::Driver driver(Engine(), kFrame, out);
        const app::DriverResult result = driver.Run(in);
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_EQ(result.status, 0) << result.message;
    }
    // Where the centre of a UI object's rectangle is drawn.
    Vector2 CentreOf(const std::string& path) {
        // The path must name an existing object with a RectTransform, for neither lookup is
        // checked. The result is in window pixels, which also index a captured image.
        const auto* rect = Engine().FindPath(path)->GetComponent<RectTransform>();
        return view->CurrentCanvas().ToWindow(rect->WorldRect().center());
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Marks the event as belonging to this window, as SDL does for real keys.
        e.key.windowID = SDL_GetWindowID(window->Handle());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&e);
    }
    // Announces a change of the window without making it: after a MINIMIZED event the real window
    // is still up.
    void WindowEvent(SDL_WindowEventID event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->Handle());
        e.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&e);
    }
    // A left click at a window point, through SDL's event queue.
    void Click(Vector2 at) {
        // SDL mouse positions are whole pixels, so the fraction is cut off.
        const auto x = static_cast<Sint32>(at.x);
        const auto y = static_cast<Sint32>(at.y);
        SDL_Event e{};
        // The pointer is moved first, so it is already over the target when the press arrives.
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window->Handle());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        // Press and release are both queued before a frame runs; callers run a few frames
        // afterwards to let them take effect.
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

    // Declared first and so destroyed last, after everything that may read its files. Tests on the
    // shipped assets leave it unused.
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
    // Asserted, since the points read below are pixel positions in an image of the window's size.
    ASSERT_EQ(image.width, 1280);

    const Vector2 play = CentreOf("Canvas/Play");
    EXPECT_TRUE(Near(image.Pixel(static_cast<int>(play.x), static_cast<int>(play.y)), {0.1f, 0.6f, 0.2f, 1}));
    auto at = [&](Vector2 p) { return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_TRUE(Near(at(CentreOf("Canvas/Badge")), {0.9f, 0.2f, 0.7f, 1})) << "an unreadable picture: the colour";
    EXPECT_TRUE(Near(at(CentreOf("Canvas/Icon")), {20 / 255.0f, 40 / 255.0f, 230 / 255.0f, 1})) << "the sprite's picture";
    // The gauge is 400 wide around x = 1500, from 1300 to 1700, and half filled up to 1500. The
    // quarter points looked at are 1400, inside the fill, and 1600, past it.
    const Rect gauge = Engine().FindPath("Canvas/Gauge")->GetComponent<RectTransform>()->WorldRect();
    const window::Canvas screen = view->CurrentCanvas();
    const Color red{0.8f, 0.1f, 0.1f, 1};
    EXPECT_TRUE(Near(at(screen.ToWindow({gauge.xMin() + gauge.width * 0.25f, gauge.center().y})), red)) << "filled half";
    EXPECT_FALSE(Near(at(screen.ToWindow({gauge.xMin() + gauge.width * 0.75f, gauge.center().y})), red)) << "empty half";

    // The title's black pixels sit in its rectangle, centred on it.
    const Rect title = Engine().FindPath("Canvas/Title")->GetComponent<RectTransform>()->WorldRect();
    const window::Canvas canvas = view->CurrentCanvas();
    // The layout's y grows upwards and the window's downwards, so yMax gives the top edge.
    const Vector2 topLeft = canvas.ToWindow({title.xMin(), title.yMax()});
    const Vector2 bottomRight = canvas.ToWindow({title.xMax(), title.yMin()});
    int dark = 0;
    float sumX = 0;
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y)
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x)
            if (Near(image.Pixel(x, y), {0, 0, 0, 1}, 0.2f)) {
                ++dark;
                // The mean x of the dark pixels is the middle of the lettering, which must fall
                // near the middle of the rectangle.
                sumX += static_cast<float>(x);
            }
    EXPECT_GT(dark, 800) << "the label's glyphs";
    // With no dark pixel the divisor is 1, so the check fails plainly instead of dividing by zero.
    EXPECT_NEAR(sumX / static_cast<float>(std::max(dark, 1)), (topLeft.x + bottomRight.x) / 2, 40) << "centred";

    // The badge has been drawn in several frames by now, which is what makes a count of one mean
    // something.
    int warnings = 0;
    for (const LogEntry& e : Log::Captured())
        warnings += e.level == LogLevel::Warning && e.text.find("Sprites/Broken.png") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "one line for the unreadable picture, however often it is drawn";
}

TEST_F(WindowTest, TheSkinRoundsTheButtonDrawsItsIconAndDarkensItWhileHeld) {
    WriteMenuFixture(fixture);
    // The button's radius is far more than half its height of 180, so a point just inside its
    // corner must show what lies behind. The look belongs to the Badge's sprite, whose picture
    // cannot be read, so its colours can only come from the skin.
    fixture.Write("UI/Skin.json", R"({
      "palette": { "face": [0.9, 0.8, 0.1], "ink": [0.1, 0.1, 0.6] },
      "fonts": { "icons": "material-design-icons-iconfont/MaterialIcons-Regular.ttf" },
      "icons": { "star": "e838" },
      "looks": { "Sprites/Broken": { "fill": "face", "icon": "star", "iconColor": "ink", "iconSize": 0.8 } },
      "button": { "radius": 999 },
      "pressedDarken": 0.5, "pressedSink": 0 })");
    Start(fixture.Path());
    Frames(2);
    auto at = [](const Image& image, Vector2 p) { return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    const Color green{0.1f, 0.6f, 0.2f, 1};
    const Vector2 play = CentreOf("Canvas/Play");
    const Rect rect = Engine().FindPath("Canvas/Play")->GetComponent<RectTransform>()->WorldRect();
    // Two layout units in from the top left corner: inside the rectangle, but outside its rounded
    // shape.
    const Vector2 corner = view->CurrentCanvas().ToWindow({rect.xMin() + 2, rect.yMax() - 2});
    Image image = view->Capture();
    EXPECT_TRUE(Near(at(image, play), green)) << "a button keeps its image's colour";
    EXPECT_FALSE(Near(at(image, corner), green)) << "its corners are round";

    const Rect icon = Engine().FindPath("Canvas/Badge")->GetComponent<RectTransform>()->WorldRect();
    const window::Canvas canvas = view->CurrentCanvas();
    int face = 0;
    int ink = 0;
    // Every second unit of the 160 × 160 badge gives 80 × 80 = 6400 samples, so the limits of 100
    // and 50 below ask for a small share of them.
    for (float y = icon.yMin() + 1; y < icon.yMax(); y += 2)
        for (float x = icon.xMin() + 1; x < icon.xMax(); x += 2) {
            const Color c = at(image, canvas.ToWindow({x, y}));
            face += Near(c, {0.9f, 0.8f, 0.1f, 1});
            ink += Near(c, {0.1f, 0.1f, 0.6f, 1}, 0.1f);
        }
    EXPECT_GT(face, 100) << "the look's face in the palette's colour, not the image's";
    EXPECT_GT(ink, 50) << "the star in the icon font";

    // Click is not used because it releases at once; here the button must stay down while the
    // picture is taken.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(window->Handle());
    move.motion.x = static_cast<Sint32>(play.x);
    move.motion.y = static_cast<Sint32>(play.y);
    SDL_PushEvent(&move);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = move.motion.windowID;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = move.motion.x;
    down.button.y = move.motion.y;
    SDL_PushEvent(&down);
    Frames(3);
    image = view->Capture();
    // Half of the green (0.1, 0.6, 0.2), as pressedDarken is 0.5.
    EXPECT_TRUE(Near(at(image, play), {0.05f, 0.3f, 0.1f, 1})) << "held: darker";
    EXPECT_EQ(Engine().FindPath("LevelSelection(Clone)"), nullptr) << "no click before the release";
}

TEST_F(WindowTest, TextsShrinkOrWrapToFitTheirRectangle) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Frames(1);
    ImFont& font = *window->TextFont();
    struct Case {
        std::string text;
        float size, width, height;
        bool wrap;
        std::size_t lines;  // 0: any
    };
    const Case cases[] = {
        {"PLAY", 40, 400, 100, true, 1},                                        // fits as it is
        {"Test banner kiko", 40, 120, 40, false, 1},                             // one line, shrunk
        {"There is no video to watch right now. Please try again later.", 40, 500, 200, true, 0},  // wrapped
        {"RESET\nACTIVITIES", 60, 300, 60, true, 2},                              // two lines, shrunk to the height
        {"Lock every level again except the first? Coins and characters stay.", 60, 200, 30, true, 0},
    };
    // One list serves all the cases, so Fit must leave in it only the lines of the text it was
    // just given.
    std::vector<window::UiRenderer::Line> lines;
    for (const Case& c : cases) {
        // Returns the font size it settled on and fills the list with the lines as broken, each
        // with its width.
        const float size = window::UiRenderer::Fit(font, c.text, c.size, c.width, c.height, c.wrap, lines);
        SCOPED_TRACE(c.text);
        EXPECT_LE(size, c.size);
        float widest = 0;
        for (const auto& line : lines) widest = std::max(widest, line.width);
        // Half a pixel of slack for rounding, here and for the height.
        EXPECT_LE(widest, c.width + 0.5f);
        // The lines stacked must fit the height: RESET over ACTIVITIES in 60 pixels can be at most
        // about 30 each, down from the 60 asked for.
        EXPECT_LE(size * static_cast<float>(lines.size()), c.height + 0.5f);
        if (c.lines) {
            EXPECT_EQ(lines.size(), c.lines);
        }
        if (c.text == "PLAY") {
            EXPECT_EQ(size, c.size) << "a text that fits keeps its size";
        }
        if (!c.wrap) {
            EXPECT_EQ(lines.size(), 1u) << "a shrinking label stays one line";
        }
    }
}

// On the screens of phones and a tablet, every button and text of each menu lies on the screen,
// and no two buttons of one menu overlap unless one is placed over the other (a lock over its tile).
class MenuLayout : public WindowTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuLayout, KeepsTheButtonsAndTextsOnTheScreenAndApart) {
    Start(KIKO_ASSETS_DIR);
    // Changes the game's screen only. The window stays 1280 × 720, but the checks below are made
    // in screen units and do not depend on it.
    ASSERT_TRUE(Screen::SetSize(GetParam().first, GetParam().second));
    const Rect screen{0, 0, static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
    auto inside = [&](const Rect& r) {
        return r.xMin() >= screen.xMin() - 0.5f && r.yMin() >= screen.yMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f &&
               r.yMax() <= screen.yMax() + 0.5f;
    };
    // Rectangles must share more than one unit in both directions to count. Two buttons side by
    // side where one ends at x = 300 and the next begins at 299.5 share 0.5 and pass.
    auto overlap = [](const Rect& a, const Rect& b) {
        const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
        const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
        return w > 1 && h > 1;
    };
    // Checks one open menu below its root object. The ASSERTs end this check alone, and the walk
    // through the menus continues.
    auto check = [&](const std::string& root) {
        SCOPED_TRACE(root);
        const GameObject* menu = Engine().FindPath(root);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->ActiveInHierarchy());
        std::vector<std::pair<const GameObject*, Rect>> buttons;
        // Returning true asks for the next object, so the early returns skip an object rather than
        // end the walk.
        Engine().ForEachObject([&](GameObject& object) {
            if (!object.ActiveInHierarchy() || !object.transform.IsChildOf(menu->transform)) return true;
            const auto* rect = object.GetComponent<RectTransform>();
            if (!rect) return true;
            const auto* text = object.GetComponent<Text>();
            if (text && !text->text.empty()) {
                EXPECT_TRUE(inside(rect->WorldRect())) << object.Path() << " off the screen";
            }
            // Whatever takes a finger (a button, the joystick's area) is a button here.
            if (object.GetComponent<Button>() || object.GetComponent<PointerHandler>()) {
                EXPECT_TRUE(inside(rect->WorldRect())) << object.Path() << " off the screen";
                buttons.emplace_back(&object, rect->WorldRect());
            }
            // Written in full because plain Image in this file is the window's picture type, not
            // the UI component.
            const auto* image = object.GetComponent<kiko::Image>();
            if (image && image->sprite) {
                EXPECT_TRUE(inside(rect->WorldRect())) << object.Path() << " off the screen";
            }
            return true;
        });
        // Starting j after i compares each pair once and no button with itself: four buttons make
        // six pairs.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const GameObject& a = *buttons[i].first;
                const GameObject& b = *buttons[j].first;
                // A button placed on another is its child in the hierarchy, and such an overlap is
                // intended.
                if (a.transform.IsChildOf(b.transform) || b.transform.IsChildOf(a.transform)) continue;
                EXPECT_FALSE(overlap(buttons[i].second, buttons[j].second)) << a.Path() << " over " << b.Path();
            }
    };
    // From here a script walks from menu to menu as a player would. The frames after each click
    // let the new menu appear before it is checked, and a menu is left by its own button before
    // the next is opened.
    Run("prefs set NumberOfLevelsPlayed int 4\nrun 3.1\n");
    check("MainMenu(Clone)");
    check("Header(Clone)");
    Run("click MainMenu(Clone)/Buttons/Settings\nframes 1\n");
    check("Settings(Clone)");
    Run("click Settings(Clone)/Reset\nframes 1\n");
    check("ResetActivites(Clone)");
    Run("click ResetActivites(Clone)/No\nclick Settings(Clone)/Back\nframes 1\nclick MainMenu(Clone)/Buttons/Levels\nframes 1\n");
    check("LevelSelection(Clone)");
    Run("click LevelSelection(Clone)/Back\nframes 1\nclick MainMenu(Clone)/Buttons/Store\nframes 1\n");
    check("Store(Clone)");
    Run("click Store(Clone)/Close\nframes 1\nclick MainMenu(Clone)/Buttons/Characters\nframes 1\n");
    check("CharacterCustomization(Clone)");
    Run("click CharacterCustomization(Clone)/Buttons/Back\nframes 1\nclick MainMenu(Clone)/Buttons/Story\nframes 2\n");
    check("StoryTeller(Clone)");
    // The preferences are set before the scene loads, so that the level starts from them.
    Run("prefs set Levels int 4\nprefs set UnlockPlayer0 int 1\nscene load GamePlay\nframes 1\n"
        "call GamePlayManager GamePlayManager.StartGamePlay\nframes 2\n");
    check("Canvas/Hud");
    // The joystick's ring follows the thumb and stays whole on the screen.
    Run("touch down 40 40\ntouch move 400 300\n");
    check("Canvas/Hud");
    // The finger is lifted first, because a touch belongs to the engine and would still be down in
    // the next script.
    Run("touch up 400 300\nclick Canvas/Hud/PauseButton\nframes 1\n");
    check("PauseMenu(Clone)");
    Run("click PauseMenu(Clone)/Panel/Resume\nframes 1\ncall Heroine(Clone) PlayerManager.LevelComplete\nframes 1\n");
    check("LevelComplete(Clone)");
    // This level has a different display, KickBoxingHud in place of Hud, so it is checked as well.
    Run("prefs set Levels int 9\nscene load GamePlay\nframes 1\ncall GamePlayManager GamePlayManager.StartGamePlay\n"
        "frames 2\n");
    check("Canvas/KickBoxingHud");
}

// The shapes are 16:9, 20:9 in two sizes, and 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{1600, 720},
                                           std::pair{2048, 1536}));

TEST_F(WindowTest, AClickAtTheButtonThroughSdlOpensTheNextMenu) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Frames(2);
    // Tests the whole path: SDL's queue, the view, the game's input, the button's onClick and the
    // menu manager, which makes the clone looked for below.
    Click(CentreOf("Canvas/Play"));
    Frames(4);
    const GameObject* next = Engine().FindPath("LevelSelection(Clone)");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->ActiveInHierarchy());
}

TEST_F(WindowTest, TwoFingersOnATouchScreenAreTwoPointers) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    Frames(2);
    auto finger = [&](Uint32 type, SDL_FingerID id, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives a finger's place as a fraction of the window, so the point (640, 360) becomes
        // (0.5, 0.5).
        e.tfinger.x = at.x / 1280;
        e.tfinger.y = at.y / 720;
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    };
    // The first finger holds the screen away from the button; the second taps the button.
    finger(SDL_FINGERDOWN, 41, {100, 100});
    Frames(2);
    const Vector2 play = CentreOf("Canvas/Play");
    // A second id while the first is still down; the ids are what keep the two fingers apart.
    finger(SDL_FINGERDOWN, 42, play);
    Frames(2);
    EXPECT_EQ(static_cast<int>(Engine().Service<InputState>().Touches().size()), 2);
    // Released where it went down, which makes it a tap. The first finger has not moved or lifted.
    finger(SDL_FINGERUP, 42, play);
    Frames(3);
    const GameObject* next = Engine().FindPath("LevelSelection(Clone)");
    ASSERT_NE(next, nullptr) << "the second finger's tap is a click";
    EXPECT_EQ(static_cast<int>(Engine().Service<InputState>().Touches().size()), 1) << "the first finger still holds";
    finger(SDL_FINGERUP, 41, {100, 100});
    Frames(3);
    EXPECT_EQ(static_cast<int>(Engine().Service<InputState>().Touches().size()), 0);
}

TEST_F(WindowTest, AFullScreenAdClosesEarlyWithItsCloseButtonAndTheGameResumes) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    auto& network = *ads::MobileAds::TestControls(Engine());
    // With no delay the ad is ready within the two frames run after LoadAd.
    network.SetUnitLatency("unit-1", 0);
    // Asked for before the ad is shown: the recorder is a type of this test, made by this call,
    // and can note only what comes later.
    auto& pauses = Engine().Service<PauseRecorder>().pauses;
    ads::RewardedAd ad("unit-1");
    bool closed = false;
    bool rewarded = false;
    // The handlers are set before the ad is loaded or shown, so no call is missed.
    ad.OnAdClosed = [&] { closed = true; };
    ad.OnUserEarnedReward = [&](const ads::Reward&) { rewarded = true; };
    ad.LoadAd({});
    Frames(2);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    Frames(3);
    ASSERT_TRUE(network.AdOnScreen());
    // The close button is optional and is read again below, so its absence must stop the test
    // here.
    ASSERT_TRUE(view->Overlay().CloseButton());
    const Image covered = view->Capture();
    EXPECT_TRUE(Near(covered.Pixel(640, 360), {28 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}, 0.03f)) << "the ad covers the game";

    Click(view->Overlay().CloseButton()->Center());
    Frames(5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded) << "closed before the reward";
    EXPECT_FALSE(network.IsAdOnScreen());
    // One pause when the ad opened and one return when it closed.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(view->Overlay().CloseButton()) << "the overlay is gone";
}

TEST_F(WindowTest, VisitAdvertiserPausesUntilTheClickBack) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    auto& network = *ads::MobileAds::TestControls(Engine());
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
    // Takes the player to the advertiser's page, which the network reports as atAdvertiser while
    // the ad stays on screen.
    Click(view->Overlay().VisitButton()->Center());
    Frames(5);
    EXPECT_FALSE(clicked) << "the game hears the click once the app is back";
    ASSERT_TRUE(network.AdOnScreen());
    EXPECT_TRUE(network.AdOnScreen()->atAdvertiser);
    // Six seconds pass with the player still away; an ad that kept counting would have closed by
    // the next line.
    Engine().RunFor(6, kFrame);  // the ad's time runs out while the player is away
    EXPECT_TRUE(network.IsAdOnScreen()) << "it waits for the player";
    // A click in the middle of the window stands for coming back, and it ends the ad as its time
    // is already over.
    Click({640, 360});
    Frames(5);
    EXPECT_FALSE(network.IsAdOnScreen());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false})) << "the advertiser's page is part of the ad's cover";
}

TEST_F(WindowTest, ABannerIsAStripAtItsAnchorAndAClickOpensItsAd) {
    WriteMenuFixture(fixture);
    Start(fixture.Path());
    ads::MobileAds::TestControls(Engine())->SetUnitLatency("b1", 0);
    ads::BannerView banner("b1", ads::AdSize::Banner, ads::AdPosition::Bottom);
    bool opened = false;
    banner.OnAdOpening = [&] { opened = true; };
    banner.LoadAd({});
    Frames(3);
    ASSERT_TRUE(banner.IsShown());
    const window::Canvas canvas = view->CurrentCanvas();
    // Screen points start at the bottom left, so half the banner's height up from 0 is the middle
    // of a strip at the bottom edge.
    const Vector2 strip = canvas.ToWindow({canvas.screenWidth / 2, banner.GetHeightInPixels() / 2});
    // A centred strip ends at half of the screen's width plus its own: 320 wide on a 1920 screen
    // ends at (1920 + 320) / 2 = 1120. The pixels read below lie 4 to either side of that end.
    const float rightEnd = canvas.ToWindow({(canvas.screenWidth + banner.GetWidthInPixels()) / 2, 0}).x;
    const Image image = view->Capture();
    const Color yellow{250 / 255.0f, 220 / 255.0f, 90 / 255.0f, 1};
    EXPECT_TRUE(Near(image.Pixel(static_cast<int>(rightEnd) - 4, static_cast<int>(strip.y)), yellow)) << "at the bottom, centred";
    EXPECT_FALSE(Near(image.Pixel(static_cast<int>(rightEnd) + 4, static_cast<int>(strip.y)), yellow)) << "as wide as the banner";
    // The strip's middle in window pixels, so the click lands on the banner itself.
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
    // A point 0.9 above her position, to look at her body and not at the ground. The result is
    // optional and must be checked before it is used.
    const std::optional<Vector2> at = view->World().Project(heroine->transform.Position() + Vector3(0, 0.9f, 0));
    ASSERT_TRUE(at);
    const Color her = withHer.Pixel(static_cast<int>(at->x), static_cast<int>(at->y));

    // No frame runs between the two captures, so the camera and the world stay put and she is the
    // one difference. The second capture shows it because Capture draws the scene anew.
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
            // Resources are named by folder and file name without the extension.
            const std::string name = std::string(folder) + "/" + entry.path().stem().string();
            const GameObject* source = Resources::Load(name);
            ASSERT_NE(source, nullptr) << name;
            GameObject& copy = Instantiate(*source);
            view->Render();
            // Reading the GL error also clears it, so an error is charged to the template just
            // drawn and not to those after it.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
            // The copy is destroyed and a frame run before the next one, so the templates do not
            // pile up in the scene.
            Destroy(copy);
            Frames(1);
            ++drawn;
        }
    // Without this, empty folders would pass with nothing drawn.
    EXPECT_GT(drawn, 10);
}

TEST_F(WindowTest, CardsAndStoryPagesRenderTheirPicturesOnceAndAgainOnlyWhenTheyChange) {
    Start(KIKO_ASSETS_DIR);
    // A running total since the start, so the numbers expected below grow: 11 cards, one card
    // unlocked, then two story pages make 14.
    const auto renders = [&] { return view->Pictures().Renders(); };
    Run("run 3.1\nclick MainMenu(Clone)/Buttons/Characters\nframes 2\n");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(renders(), 11) << "a picture a card";
    Frames(30);
    EXPECT_EQ(renders(), 11) << "frames that change nothing render nothing";

    // The free character in colour, a locked one as a dark silhouette under the card's veil.
    const Image image = view->Capture();
    const auto middle = [&](const std::string& card) {
        // Each card has its own Picture object; its centre is taken, where the figure stands.
        const Vector2 p = CentreOf("CharacterCustomization(Clone)/Cards/" + card + "/Picture");
        return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Color shadow{0.2f, 0.17f, 0.25f, 1};
    EXPECT_TRUE(Near(middle("Card3"), shadow, 0.08f));
    EXPECT_FALSE(Near(middle("Card0"), shadow, 0.08f));

    // The preference is written behind the menu's back, so SetUI is called to make the cards read
    // it again.
    Run("prefs set UnlockPlayer3 int 1\ncall CharacterCustomization(Clone) CharactercutsomizationManager.SetUI\nframes "
        "2\n");
    EXPECT_EQ(renders(), 12) << "only the card that was unlocked";

    Run("click CharacterCustomization(Clone)/Buttons/Back\nframes 1\nclick MainMenu(Clone)/Buttons/Story\nframes 2\n");
    EXPECT_EQ(renders(), 13) << "the first page's picture";
    // Next is pressed three times, yet the total rises by one, because a new picture is due only
    // when the page changes.
    Run("click StoryTeller(Clone)/Buttons/Auto\nclick StoryTeller(Clone)/Buttons/Next\nframes 2\n"
        "click StoryTeller(Clone)/Buttons/Next\nframes 2\nclick StoryTeller(Clone)/Buttons/Next\nframes 2\n");
    EXPECT_EQ(renders(), 14) << "a line alone and the page's end keep the picture; the next page's is rendered once";
    Frames(30);
    EXPECT_EQ(renders(), 14);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, TheRiverMovesWhileTheBankStaysStill) {
    Start(KIKO_ASSETS_DIR);
    // The bridge run, waiting at its start for the player to hold Run: only the water moves.
    Run("ad unit kiko/app-open/tier-1 fail \"No fill.\"\nad unit kiko/app-open/tier-2 fail \"No fill.\"\n"
        "ad unit kiko/app-open/tier-3 fail \"No fill.\"\nprefs set Levels int 7\nrun 3.1\nscene load GamePlay\nrun 5\n");
    const Image before = view->Capture();
    std::vector<Vector2> river;
    // Six points on the water at z = 47, three on each side, leaving out the middle between x = -5
    // and 5.
    for (float x : {-9.0f, -7.0f, -5.0f, 5.0f, 7.0f, 9.0f})
        if (const auto p = view->World().Project({x, 0.02f, 47})) river.push_back(*p);
    const std::optional<Vector2> bank = view->World().Project({-6, 0, 39});
    // All six must be in view, or the count of changed points below would rest on fewer.
    ASSERT_TRUE(river.size() == 6 && bank);
    Frames(30);
    const Image after = view->Capture();
    const auto at = [](const Image& image, Vector2 p) { return image.Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    int moved = 0;
    // A finer tolerance than usual, about 5 steps of 255, so that a faint ripple counts as a
    // change.
    for (Vector2 p : river) moved += !Near(at(before, p), at(after, p), 0.02f);
    // Half the points are enough, since a spot may happen to show the same colour at both moments.
    EXPECT_GE(moved, 3) << "the water's ripples drift";
    EXPECT_TRUE(Near(at(before, *bank), at(after, *bank))) << "the grass beside it does not";
}

TEST_F(WindowTest, KeysWalkTheHeroineEscapePausesAndLeavingTheWindowNotifiesTheApp) {
    Start(KIKO_ASSETS_DIR);
    Run("prefs set Levels int 3\nrun 3.1\nscene load GamePlay\nframes 1\n"
        "call GamePlayManager GamePlayManager.StartGamePlay\nframes 3\n");
    const GameObject* heroine = ThirdPersonGameController::Instance->currentPlayer.Get();
    ASSERT_NE(heroine, nullptr);
    const Vector3 before = heroine->transform.Position();
    Key(SDLK_w, true);
    // The key is held for half a second of game time, and must carry her more than half a unit.
    Frames(30);
    Key(SDLK_w, false);
    Frames(2);
    EXPECT_GT(glm::length(heroine->transform.Position() - before), 0.5f) << "W walks";

    // Down and up are queued together and make a single press.
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    Frames(3);
    EXPECT_NE(Engine().FindPath("PauseMenu(Clone)"), nullptr) << "Escape is the pause button";
    EXPECT_EQ(Time::timeScale(), 0);
    // The same key now does the opposite, because the pause menu is open. Input must still be
    // handled while the time scale is 0.
    Key(SDLK_ESCAPE, true);
    Key(SDLK_ESCAPE, false);
    Frames(3);
    EXPECT_EQ(Engine().FindPath("PauseMenu(Clone)"), nullptr) << "Escape on the pause menu resumes";
    EXPECT_EQ(Time::timeScale(), 1);

    // Made by this call, so it notes nothing of the pausing above and starts empty.
    auto& recorder = Engine().Service<PauseRecorder>();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    Frames(2);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    // Four window events arrive, but focus and pause each hear just their own leaving and return.
    EXPECT_EQ(recorder.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder.pauses, (std::vector<bool>{true, false}));
}

TEST(Canvas, TheScreenFitsTheWindowCentredAndPointsMapBothWays) {
    struct Case {
        window::Canvas canvas;
        Vector2 origin;
        float scale;
    };
    // The scale is the smaller of the two ratios, and what is left over is split evenly. For 2400
    // × 1080 that is 1280 / 2400 = 0.533, so the picture is 576 high and the bands are (720 - 576)
    // / 2 = 72 each.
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
        EXPECT_NEAR(corner.y, c.origin.y + c.canvas.Size().y, 1e-3);
        // An off-centre point with different shares across and up, so swapped axes or a flipped y
        // would show.
        const Vector2 screen(c.canvas.screenWidth * 0.3f, c.canvas.screenHeight * 0.8f);
        const std::optional<Vector2> back = c.canvas.ToScreen(c.canvas.ToWindow(screen));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, screen.x, 0.01);
        EXPECT_NEAR(back->y, screen.y, 0.01);
        // Half the origin lies inside a band: (0, 36) where the band is 72 high. A case without
        // bands has no such point.
        if (c.origin != Vector2(0, 0)) {
            EXPECT_FALSE(c.canvas.ToScreen(c.origin / 2.0f)) << "a band is off the screen";
        }
    }
}

// A screenshot's name that is already a link: the link is replaced by the new picture, and what
// it pointed at is left as it was. The picture is its owner's alone.
TEST(Screenshot, ReplacesALinkAtItsNameNeverWritingThroughIt) {
    const test::TempDir dir;
    const auto victim = dir.Write("victim.txt", "keep me");
    std::filesystem::create_directories(dir.Path() / "screenshots");
    const auto shot = dir.Path() / "screenshots" / "menu.png";
    std::filesystem::create_symlink(victim, shot);
    window::Image image;
    image.width = 2;
    image.height = 2;
    // 2 × 2 pixels of 4 bytes each.
    image.rgba.assign(16, 200);
    window::WritePng(shot, image);
    // Asks about the name itself without following it, so a link left in place would be seen.
    EXPECT_FALSE(std::filesystem::is_symlink(shot));
    int w = 0, h = 0, channels = 0;
    EXPECT_TRUE(stbi_info(shot.c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 2);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // Masked to the permission bits and compared whole: reading and writing for the owner, nothing
    // for the group or others.
    EXPECT_EQ(std::filesystem::status(shot).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Only the picture is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "screenshots"), {}), 1);
}

// ---- The program ------------------------------------------------------------------------------

struct Output {
    // The exit code, or -1 when the command could not be started or did not exit normally.
    int status;
    std::string text;
};

// Runs a command line through the shell and waits for it. Errors are merged into the output, so
// one text holds both in the order written.
Output Shell(const std::string& command) {
    Output out{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.text.append(buffer.data(), n);
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(WindowProgram, WithoutADisplayPlaySaysSoAndPointsAtStory) {
    // No display named, and one named that cannot be opened (no server listens on that socket).
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY ", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:65533 "}) {
        const Output out = Shell(std::string(env) + KIKO_BINARY + " play --fresh");
        // The program must end by itself with an error and name the command that works without a
        // window.
        EXPECT_EQ(out.status, 1) << env << out.text;
        EXPECT_THAT(out.text, HasSubstr("no display")) << env;
        EXPECT_THAT(out.text, HasSubstr("kiko story")) << env;
    }
}

TEST(WindowProgram, AScriptInTheWindowWritesItsScreenshots) {
    test::TempDir dir;
    WriteMenuFixture(dir);
    dir.Write("script.kiko", "run 0.2\nscreenshot menu\nrun 0.1\n");
    // The shots folder does not exist yet. The script's own "screenshot menu" is expected in it
    // too, beside the file named by --screenshot.
    const auto last = dir.Path() / "shots" / "last.png";
    const Output out = Shell(std::string(KIKO_BINARY) + " play --fresh --assets " + dir.Path().string() + " --script " +
                             (dir.Path() / "script.kiko").string() + " --screenshot " + last.string());
    ASSERT_EQ(out.status, 0) << out.text;
    for (const auto& file : {last, dir.Path() / "shots" / "menu.png"}) {
        int w = 0, h = 0, channels = 0;
        // Reads just the picture's header, which is enough to tell that it is an image and how
        // wide.
        EXPECT_TRUE(stbi_info(file.c_str(), &w, &h, &channels)) << file;
        EXPECT_EQ(w, 1280);
    }
}

TEST_F(WindowTest, F12WritesAScreenshotIntoTheViewsFolder) {
    test::TempDir dir;
    WriteMenuFixture(dir);
    Start(dir.Path());
    // Set after Start, as the view must exist. The folder itself is left for the view to make.
    view->screenshotFolder = dir.Path() / "shots";
    Key(SDLK_F12, true);
    Key(SDLK_F12, false);
    Frames(2);
    ASSERT_TRUE(std::filesystem::is_directory(dir.Path() / "shots"));
    // The file's name is not fixed here, so the test takes the first entry and looks at its
    // extension.
    const std::filesystem::directory_iterator shot(dir.Path() / "shots");
    ASSERT_NE(shot, std::filesystem::directory_iterator());
    EXPECT_EQ(shot->path().extension(), ".png");
}

TEST(WindowProgram, AFreshProfilesScreenshotsGoToTheCurrentFolder) {
    test::TempDir dir;
    WriteMenuFixture(dir);
    dir.Write("script.kiko", "run 0.2\nscreenshot menu\n");
    // The folder is changed first and no --screenshot is given, so the current folder is the one
    // thing that can place the picture.
    const Output out = Shell("cd " + dir.Path().string() + " && " + KIKO_BINARY + " play --fresh --assets . --script script.kiko");
    ASSERT_EQ(out.status, 0) << out.text;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "menu.png")) << out.text;
}

// SIGINT and SIGTERM stop the window's game, played by a person or by the built-in player, at the
// next frame, with the fresh profile removed.
TEST(WindowProgram, AStopSignalEndsPlayAtTheNextFrame) {
    for (const auto& [signal, autoplay] : {std::pair{SIGINT, false}, {SIGTERM, true}}) {
        SCOPED_TRACE(autoplay ? "autoplay, SIGTERM" : "SIGINT");
        test::TempDir dir;
        WriteMenuFixture(dir);
        // A temporary folder for this run alone: its first entry shows that the profile has been
        // made, and its being empty at the end shows that it was removed.
        const std::filesystem::path tmp = dir.Path() / "tmp";
        std::filesystem::create_directories(tmp);
        // Ten minutes of play, so an early end can only come from the signal.
        std::vector<std::string> args{"play", "--fresh", "--assets", dir.Path().string(), "--seconds", "600"};
        if (autoplay) args.emplace_back("--autoplay");
        bool stopped = false;
        const test::Outcome outcome =
            test::RunKiko(KIKO_BINARY, args, dir.Path(), {"TMPDIR=" + tmp.string()}, [&, sig = signal](pid_t pid) {
                // Once the profile exists the window is up; the frames run a moment later.
                for (int i = 0; i < 2000 && std::filesystem::is_empty(tmp); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Sent after a wait of up to 10 s for the profile (2000 × 5 ms) and the short
                // pause for the first frames.
                kill(pid, sig);
                // A bounded wait: far longer than a frame, far shorter than --seconds.
                siginfo_t info{};
                // 400 tries 50 ms apart make the 20 s named in the message below.
                for (int i = 0; i < 400 && !stopped; ++i) {
                    // With WNOHANG, waitid also returns 0 when the child is still running. A
                    // process id of 0 left in the result tells that case from a real exit.
                    info.si_pid = 0;
                    // WNOWAIT only looks at the exit and leaves the child to be collected by
                    // RunKiko, which still needs its status.
                    stopped = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                              info.si_pid == pid;
                    if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                // A game that ignored the signal is killed, so that the run ends and the failure
                // is reported.
                if (!stopped) kill(pid, SIGKILL);
            });
        EXPECT_TRUE(stopped) << "still running 20 s after the signal";
        // The usual code for an end by signal: 130 for SIGINT, which is 2, and 143 for SIGTERM,
        // which is 15.
        EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
}

}  // namespace
}  // namespace kiko
