// Input state: when fed events show, touch phases, the touch-driven mouse, keys and axes.

#include "TestEngine.h"
#include "platform/input/Input.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Records what game code sees of the input in each frame's Update.
class Probe : public Behaviour {
public:
    // One entry for each Update that ran. Frames in which the app is paused add none, which the
    // pause test relies on.
    std::vector<std::string> frames;
    // The order of the calls below fixes the order of words in an entry: key, mouse, then touches
    // by index. The expected strings depend on it.
    void Update() override {
        std::string seen;
        // Adds a space only between words, so a frame with a single flag gives just its name.
        auto flag = [&](bool on, const char* name) {
            if (on) seen += seen.empty() ? name : std::string(" ") + name;
        };
        flag(Input::GetKeyDown(KeyCode::Space), "keyDown");
        flag(Input::GetKey(KeyCode::Space), "key");
        flag(Input::GetKeyUp(KeyCode::Space), "keyUp");
        flag(Input::GetMouseButtonDown(0), "mouseDown");
        flag(Input::GetMouseButton(0), "mouse");
        flag(Input::GetMouseButtonUp(0), "mouseUp");
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            // Finger 3 lifted after moving by (10, 3) reads "touch3:Ended@10,3". The pair is the
            // movement of this frame, not the position.
            seen += fmt::format("{}touch{}:{}@{},{}", seen.empty() ? "" : " ", t.fingerId, EnumName(t.phase),
                                t.deltaPosition.x, t.deltaPosition.y);
        }
        frames.push_back(seen.empty() ? "-" : seen);
    }
};
KIKO_COMPONENT(Probe);

class InputTest : public test::EngineTest {
protected:
    // The base SetUp has to run first, because creating the probe needs the engine.
    void SetUp() override {
        EngineTest::SetUp();
        probe = &GameObject::Create("Probe").AddComponent<Probe>();
        Frames(1);  // Start, so that Update runs from the next frame on
        // Drops what the first frame may have recorded, so the lists in the tests start with their
        // own first frame.
        probe->frames.clear();
    }
    // Tests feed events here, on the engine's service, while the probe reads them through the
    // static Input functions, as game code does.
    InputState& input() { return engine->Service<InputState>(); }

    Probe* probe = nullptr;
};

// The press shows as down and held in frame 1, held in frame 2, up but no longer held in frame 3,
// and not at all in frame 4.
TEST_F(InputTest, DownAndUpShowOnlyInTheFrameAfterFeeding) {
    input().KeyDown(KeyCode::Space);
    input().MouseDown({5, 5});
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "fed events wait for the next frame";
    Frames(2);
    input().KeyUp(KeyCode::Space);
    input().MouseUp({5, 5});
    Frames(2);
    EXPECT_THAT(probe->frames, ElementsAre("keyDown key mouseDown mouse", "key mouse", "keyUp mouseUp", "-"));
}

// The release is put off by one frame, since code that polls once a frame would otherwise miss a
// quick tap.
TEST_F(InputTest, APressFedAllAtOnceSpansTwoFrames) {
    input().KeyDown(KeyCode::Space);
    input().KeyUp(KeyCode::Space);
    input().TouchDown(3, {10, 10});
    input().TouchMove(3, {14, 10});
    // The move to (14, 10) and the lift at (20, 13) both fall into the second frame, so its delta
    // is counted from the touch down at (10, 10): (10, 3).
    input().TouchUp(3, {20, 13});
    Frames(3);
    EXPECT_THAT(probe->frames, ElementsAre("keyDown key mouseDown mouse touch3:Began@0,0",
                                           "keyUp mouseUp touch3:Ended@10,3", "-"));
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    input().TouchDown(0, {10, 10});
    Frames(2);
    input().TouchMove(0, {12, 10});
    // From (10, 10) by way of (12, 10) to (15, 12) gives one Moved with delta (5, 2).
    input().TouchMove(0, {15, 12});  // moves of one frame add up
    Frames(2);
    input().TouchUp(0, {15, 12});
    Frames(2);
    EXPECT_THAT(probe->frames,
                ElementsAre("mouseDown mouse touch0:Began@0,0", "mouse touch0:Stationary@0,0", "mouse touch0:Moved@5,2",
                            "mouse touch0:Stationary@0,0", "mouseUp touch0:Ended@0,0", "-"));
}

// Both ways must give the same record. After the first frame the next one applies the queued move,
// (14, 10) - (10, 10) = (4, 0), and ends touch 0 along with the key and the mouse. Touch 2 was
// still queued, so it begins in that frame and ends in the one after.
TEST_F(InputTest, PausingOrLosingTheFocusReleasesWhatIsHeldWhereItLastWas) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause ? "pause" : "focus");
        probe->frames.clear();
        input().KeyDown(KeyCode::Space);
        input().TouchDown(0, {10, 10});
        Frames(1);
        input().TouchMove(0, {14, 10});
        input().TouchDown(2, {50, 50});  // queued, not yet applied
        if (pause) {
            engine->SetPaused(true);
            Frames(3);  // the paused app reads no input
            engine->SetPaused(false);
        } else {
            engine->SetFocused(false);
        }
        Frames(3);
        // Runs in both passes; after the second it gives back the focus that was taken away.
        engine->SetFocused(true);
        EXPECT_THAT(probe->frames, ElementsAre("keyDown key mouseDown mouse touch0:Began@0,0",
                                               "keyUp mouseUp touch0:Ended@4,0 touch2:Began@0,0", "touch2:Ended@0,0",
                                               "-"));
        EXPECT_FALSE(Log::Contains("is not down")) << "nothing is released twice";
    }
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseUntilItLifts) {
    input().TouchDown(0, {10, 20});
    Frames(1);
    input().TouchDown(1, {300, 400});
    input().TouchMove(0, {11, 22});
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(11, 22, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // A second finger does not count as the second mouse button.
    EXPECT_FALSE(Input::GetMouseButton(1));

    input().TouchUp(0, {11, 22});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Finger 1 is still down and moves after finger 0 has lifted. The mouse must stay at (11, 22),
    // where finger 0 left it.
    input().TouchMove(1, {310, 400});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a finger that joined a touched screen never drives the mouse";
    EXPECT_EQ(Input::mousePosition(), Vector3(11, 22, 0));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, LeftArrow and D giving -1 + 1 = 0, while two keys for the same
    // direction, D and RightArrow, give 1 and not 2.
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::DownArrow}, 0, -1},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
        {{KeyCode::D, KeyCode::UpArrow, KeyCode::RightArrow}, 1, 1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) input().KeyDown(k);
        Frames(1);
        // The full value is there after one frame; the axis does not ramp up.
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.held.size();
        // Released and stepped once more, so that the next case starts with no key held.
        for (KeyCode k : c.held) input().KeyUp(k);
        Frames(1);
    }
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Needs key codes that run from 0 without gaps. Two keys sharing a name would fail as well,
    // since the name can parse back to just one of them.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseEnum<KeyCode>(EnumName(key)), key) << i;
    }
    EXPECT_EQ(EnumName(KeyCode::Alpha7), "Alpha7");
    EXPECT_EQ(EnumName(KeyCode::UpArrow), "UpArrow");
}

TEST_F(InputTest, FeedsThatDoNotFitTheStateAreWarnedAndIgnored) {
    input().TouchMove(4, {1, 1});
    input().MouseUp({1, 1});
    input().KeyUp(KeyCode::Q);
    input().TouchDown(-2, {1, 1});
    Frames(1);
    input().TouchDown(0, {1, 1});
    Frames(1);
    // Finger 0 is already down at (1, 1). The second down is dropped whole, so the position
    // checked below is still the first one.
    input().TouchDown(0, {2, 2});
    Frames(1);
    for (const char* line : {"Touch 4 is not down", "The mouse button is not down", "Key Q is not down",
                             "Touch ids are 0 or more, not -2", "Touch 0 is already down"})
        EXPECT_TRUE(Log::Contains(line)) << line;
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    // Touch indices run below touchCount(), here 1, so index 1 is already past the end.
    EXPECT_THROW((void)Input::GetTouch(1), MissingReference);

    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    // Asked twice on purpose: an unknown axis reads 0 each time but is logged once, or polling it
    // would fill the log.
    EXPECT_EQ(Input::GetAxis("Jump"), 0);
    int errors = 0;
    for (const LogEntry& e : Log::Captured()) errors += e.text == "Input axis Jump is not set up";
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace kiko
