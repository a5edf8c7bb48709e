// Cutscene timelines: tracks acting at their times on game time, the end signal, skipping to the
// end, stopping, track calls that destroy the timeline, camera moves, and bad timelines in data.

#include "platform/anim/Timeline.h"

#include "TestEngine.h"

#include <gmock/gmock.h>

namespace kiko {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Notes each call with the frame it came in; `Hide` deactivates the cutscene.
class Stage : public Behaviour {
public:
    // Static, so every Stage instance adds to the same list and it outlives a single test; SetUp
    // empties it, and a test that counts notes over several passes has to empty it again itself.
    static inline std::vector<std::string> notes;

    // The names given here are the ones the "method" fields in the data refer to. A call to a name
    // that is not registered, such as "Nope", is refused when the template loads.
    static void Describe(TypeInfo<Stage>& t) {
        t.Method("Note", &Stage::Note);
        t.Method("Hide", &Stage::Hide);
    }
    // The frame number lets a test check when a signal came as well as in which order: "middle"
    // noted in frame 90 becomes "middle@90".
    void Note(std::string what) { notes.push_back(what + "@" + std::to_string(Time::frameCount())); }
    // Looks the object up by name and uses the result unchecked, so the test must have named its
    // root "Cutscene" before the signal fires.
    void Hide() { GameObject::Find("Cutscene")->SetActive(false); }
};
KIKO_COMPONENT(Stage);

// A 3 s cutscene: a camera on for the first 2 s, a door shown from 1 s, a trigger and a signal
// in between, and the end signal.
constexpr const char* kCutscene = R"({
  "components": [ { "type": "Timeline", "length": 3, "playOnAwake": false,
    "tracks": [
      { "time": 2,   "deactivate": "Camera" },
      { "time": 0,   "activate": "Camera" },
      { "time": 1,   "activate": "Door" },
      { "time": 1.5, "animator": "Heroine", "trigger": "Wave" },
      { "time": 1.5, "signal": [ { "target": "Stage", "component": "Stage", "method": "Note", "arg": "middle" } ] } ],
    "onEnd": [ { "target": "Stage", "component": "Stage", "method": "Note", "arg": "end" } ] } ],
  "children": [
    { "name": "Camera", "active": false },
    { "name": "Door", "active": false },
    { "name": "Heroine", "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Wave" } ] },
    { "name": "Stage", "components": [ { "type": "Stage" } ] } ]
})";

class Timelines : public test::EngineTest {
protected:
    // The controller has a Wave parameter but no transition that would use it up, so a trigger the
    // timeline sets stays set until Waved reads it.
    void SetUp() override {
        EngineTest::SetUp();
        Stage::notes.clear();
        assets.Write("Animators/Wave.json", R"({ "parameters": [ { "name": "Wave", "type": "Trigger" } ],
                                                  "states": [ { "name": "Idle" } ] })");
        assets.Write("Resources/Cutscene.json", kCutscene);
    }

    // The timeline comes back idle, since kCutscene turns playOnAwake off: a test chooses itself
    // whether Play or Skip comes first.
    Timeline& Spawn() {
        GameObject& root = Instantiate(Resources::Load("Cutscene"));
        root.SetName("Cutscene");
        return *root.GetComponent<Timeline>();
    }
    // The child has to exist under the timeline's object, as the result of Find is used unchecked.
    static bool Active(const Timeline& t, const char* child) {
        return t.transform().Find(child)->Owner().ActiveSelf();
    }
    static bool Waved(const Timeline& t) {
        return t.transform().Find("Heroine")->Owner().GetComponent<Animator>()->IsTriggerSet("Wave");
    }
    /// Frames from now until game time has advanced `seconds` (frames of 1/60 s).
    void GameSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

// The steps add up in whole frames to the track times: 0.99 s gives 59 frames, 0.01 s one more,
// which makes 60 or exactly 1 s; two halves then reach 120 frames (2 s) and the last second 180.
// kCutscene lists its 2 s track first, so the run also shows that tracks act by time and not by
// their place in the data.
TEST_F(Timelines, TracksActAtTheirTimesAndTheEndSignalFiresOnce) {
    Timeline& timeline = Spawn();
    EXPECT_EQ(timeline.state(), TimelineState::Idle);
    // Read before Play and with no frame run in between, so the expected frames of the signals can
    // be counted from it.
    const std::int64_t start = Time::frameCount();
    timeline.Play();
    EXPECT_EQ(timeline.state(), TimelineState::Playing);
    EXPECT_TRUE(Active(timeline, "Camera")) << "time-0 tracks act at once";
    EXPECT_FALSE(Active(timeline, "Door"));

    GameSeconds(0.99);
    EXPECT_FALSE(Active(timeline, "Door"));
    GameSeconds(0.01);
    EXPECT_TRUE(Active(timeline, "Door"));
    EXPECT_FALSE(Waved(timeline));
    GameSeconds(0.5);
    EXPECT_TRUE(Waved(timeline));
    GameSeconds(0.5);
    EXPECT_FALSE(Active(timeline, "Camera"));
    EXPECT_EQ(timeline.state(), TimelineState::Playing);
    EXPECT_NEAR(timeline.time(), 2.0, 1e-3);
    GameSeconds(1);
    EXPECT_EQ(timeline.state(), TimelineState::Finished);
    // One second beyond the end: an end signal that fired again would add a third note.
    GameSeconds(1);
    // 1.5 s are 90 frames and 3 s are 180.
    EXPECT_THAT(Stage::notes, ElementsAre("middle@" + std::to_string(start + 90), "end@" + std::to_string(start + 180)));
}

TEST_F(Timelines, GameTimeDrivesItSoItWaitsAtTimeScaleZero) {
    Timeline& timeline = Spawn();
    timeline.Play();
    // Set only after Play, so the run has begun and its time stands at 0.
    engine->SetTimeScale(0);
    // Longer than the whole 3 s cutscene; a timeline that ignored the time scale would have shown
    // the door and finished by now.
    Seconds(5);
    EXPECT_FALSE(Active(timeline, "Door"));
    EXPECT_NEAR(timeline.time(), 0.0, 1e-9);
    engine->SetTimeScale(1);
    // The extra 0.02 s is a little more than one frame, so rounding cannot leave the run just
    // short of its end.
    Seconds(3.02);
    EXPECT_EQ(timeline.state(), TimelineState::Finished);
}

TEST_F(Timelines, SkipAppliesTheEndStatesPassesOverSignalsAndFiresTheEndOnce) {
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "skipped while playing" : "skipped before it started");
        // SetUp runs once per test, not per pass, and each pass must count its own end note.
        Stage::notes.clear();
        Timeline& timeline = Spawn();
        if (started) {
            timeline.Play();
            // Half a second in, the camera is on while the door, the trigger and the signal are
            // still ahead, so Skip has something left to apply and something to pass over.
            GameSeconds(0.5);
        }
        timeline.Skip();
        EXPECT_EQ(timeline.state(), TimelineState::Finished);
        // The data lists the deactivation before the activation. Only applying them by time, on at
        // 0 and off at 2, leaves the camera off.
        EXPECT_FALSE(Active(timeline, "Camera")) << "switched on, then off: off at the end";
        EXPECT_TRUE(Active(timeline, "Door"));
        EXPECT_FALSE(Waved(timeline));
        timeline.Skip();
        // A finished timeline keeps its state when its object is deactivated, whereas a playing
        // one goes back to Idle, as the next test shows.
        timeline.gameObject().SetActive(false);  // switched off by its end, as cutscenes are
        EXPECT_EQ(timeline.state(), TimelineState::Finished);
        timeline.Skip();
        // More than the 3 s length, so a run that one of the repeated skips had restarted would
        // reach its end and add a second note.
        GameSeconds(4);
        // An assert, because the next line reads the first note and must not run on an empty list.
        ASSERT_EQ(Stage::notes.size(), 1u);
        EXPECT_THAT(Stage::notes[0], HasSubstr("end@"));
        Destroy(timeline.gameObject());
        Frames(1);
    }
}

// The run is cut at 0.75 s of its 1 s. After reactivation another 0.75 s pass without a note,
// though a resumed run would have ended after 0.25 s; the last 0.25 s complete the new run and
// bring the single end note.
TEST_F(Timelines, DeactivatingStopsAndTheNextStartPlaysFromTheBeginning) {
    assets.Write("Resources/Looping.json", R"({ "components": [ { "type": "Timeline", "length": 1,
        "onEnd": [ { "target": "Stage", "component": "Stage", "method": "Note", "arg": "end" } ] } ],
        "children": [ { "name": "Stage", "components": [ { "type": "Stage" } ] } ] })");
    GameObject& root = Instantiate(Resources::Load("Looping"));
    auto& timeline = *root.GetComponent<Timeline>();
    EXPECT_EQ(timeline.state(), TimelineState::Playing) << "plays on activation";
    GameSeconds(0.75);
    root.SetActive(false);
    EXPECT_EQ(timeline.state(), TimelineState::Idle);
    root.SetActive(true);
    GameSeconds(0.75);
    EXPECT_TRUE(Stage::notes.empty());
    GameSeconds(0.25);
    EXPECT_EQ(Stage::notes.size(), 1u);
}

// Both tracks are due at 1 s. The first hides the cutscene from inside its own signal, and the
// second must then not act, although it was due in the same frame.
TEST_F(Timelines, ATrackThatDeactivatesTheTimelineEndsItsRun) {
    assets.Write("Resources/Hiding.json", R"({ "components": [ { "type": "Timeline", "length": 2, "tracks": [
        { "time": 1, "signal": [ { "target": "Stage", "component": "Stage", "method": "Hide" } ] },
        { "time": 1, "signal": [ { "target": "Stage", "component": "Stage", "method": "Note", "arg": "after" } ] } ] } ],
        "children": [ { "name": "Stage", "components": [ { "type": "Stage" } ] } ] })");
    GameObject& root = Instantiate(Resources::Load("Hiding"));
    // Hide finds the root by this name. The timeline is already playing, so the name has to be set
    // before the signal at 1 s.
    root.SetName("Cutscene");
    GameSeconds(3);
    EXPECT_FALSE(root.ActiveSelf());
    EXPECT_EQ(root.GetComponent<Timeline>()->state(), TimelineState::Idle);
    EXPECT_TRUE(Stage::notes.empty());
}

// A 3 s cutscene whose camera dollies in on the heroine for 2 s and then orbits her for 1 s,
// aiming at her all along, while she plays her wave.
constexpr const char* kCameraMove = R"({
  "components": [ { "type": "Timeline", "length": 3, "playOnAwake": false,
    "tracks": [
      { "time": 0, "animator": "Heroine", "state": "Wave" },
      { "time": 0, "camera": "Camera", "lookAt": "Heroine",
        "keys": [ { "at": 0, "position": [0, 2, -10] },
                  { "at": 2, "position": [0, 2, -2] },
                  { "at": 3, "position": [2, 2, 0], "orbit": true } ] } ] } ],
  "children": [
    { "name": "Camera", "components": [ { "type": "VirtualCamera" } ] },
    { "name": "Heroine", "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/Wave" } ] } ]
})";

TEST_F(Timelines, ACameraTrackMovesBetweenItsKeysAimingAtItsTargetAndAStateTrackPlaysTheState) {
    // Replaces the controller SetUp wrote, which has no Wave state, and must come before the
    // template is loaded. The state's 5 s outlast the 3 s cutscene.
    assets.Write("Animators/Wave.json", R"({ "states": [ { "name": "Idle" }, { "name": "Wave", "length": 5 } ] })");
    assets.Write("Resources/CameraMove.json", kCameraMove);
    GameObject& root = Instantiate(Resources::Load("CameraMove"));
    Timeline& timeline = *root.GetComponent<Timeline>();
    const Transform& camera = *root.transform.Find("Camera");
    const auto distance = [](Vector3 a, Vector3 b) { return glm::length(a - b); };
    // The heroine has no position in the data and stands at the origin, so the direction from the
    // camera to her is its negated position, normalized. The result is 0 for a perfect aim.
    const auto aimError = [&] {
        return glm::length(camera.Forward() - glm::normalize(-camera.Position()));
    };

    timeline.Play();
    EXPECT_LT(distance(camera.Position(), {0, 2, -10}), 1e-4f) << "at the first key from the start";
    EXPECT_TRUE(root.transform.Find("Heroine")->Owner().GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Wave"));
    GameSeconds(1);
    // Half of the 2 s between z = -10 and z = -2 gives z = -6.
    EXPECT_LT(distance(camera.Position(), {0, 2, -6}), 0.05f) << "half way along the dolly";
    EXPECT_LT(aimError(), 1e-3f);
    GameSeconds(1);
    EXPECT_LT(distance(camera.Position(), {0, 2, -2}), 0.05f);
    GameSeconds(0.5);
    const Vector3 orbiting = camera.Position();
    // Both orbit keys lie 2 units from her in the ground plane. A straight move from (0, -2) to
    // (2, 0) in x and z would pass through (1, -1), only about 1.41 away, so the radius tells an
    // orbit from a cut across.
    EXPECT_NEAR(glm::length(Vector2(orbiting.x, orbiting.z)), 2, 0.02f) << "round her, not across";
    EXPECT_GT(orbiting.x, 0.5f);
    EXPECT_LT(aimError(), 1e-3f);
    GameSeconds(1);
    EXPECT_EQ(timeline.state(), TimelineState::Finished);
    EXPECT_LT(distance(camera.Position(), {2, 2, 0}), 1e-4f) << "the last key holds";

    // Skipping a fresh run puts the camera at its last key at once.
    timeline.Play();
    // Play on a finished timeline starts again from the first key, without waiting for a frame.
    EXPECT_LT(distance(camera.Position(), {0, 2, -10}), 1e-4f);
    timeline.Skip();
    EXPECT_LT(distance(camera.Position(), {2, 2, 0}), 1e-4f);
}

TEST_F(Timelines, ACutsceneCameraNeitherPlacedNorAimedIsBadData) {
    // Placed, aimed, or moved by a track: each is sound; the bare camera is not.
    for (const char* camera : {R"({ "name": "Camera", "position": [0, 3, -6], "components": [ { "type": "VirtualCamera" } ] })",
                               R"({ "name": "Camera", "components": [ { "type": "VirtualCamera", "LookAt": "Stage" } ] })"}) {
        assets.Write("Resources/Placed.json", std::string(R"({ "components": [ { "type": "Timeline" } ], "children": [ { "name": "Stage" }, )") +
                                                  camera + " ] }");
        EXPECT_NO_THROW((void)engine->LoadTemplate("Placed")) << camera;
    }
    // Here the camera object has neither a position nor a LookAt of its own; the track's keys and
    // its "lookAt" supply both.
    assets.Write("Resources/Moved.json", kCameraMove);
    EXPECT_NO_THROW((void)engine->LoadTemplate("Moved"));
    // The timeline sits one level below the template's root, so the check has to reach nested
    // cutscenes too, and the path in the error has to lead through both levels of children.
    assets.Write("Resources/Bare.json", R"({ "children": [ { "name": "Cutscene", "components": [ { "type": "Timeline" } ],
        "children": [ { "name": "Camera", "components": [ { "type": "VirtualCamera", "Priority": 30 } ] } ] } ] })");
    // Caught by hand instead of with EXPECT_THROW, because the message has to be inspected.
    try {
        (void)engine->LoadTemplate("Bare");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Bare.json: /children/0/children/0/components/0: "));
        EXPECT_THAT(e.what(), HasSubstr("a cutscene camera with a \"position\""));
    }
}

// One faulty timeline: `what` becomes the test's name, `component` is the JSON object put into the
// template, and `message` is a part of the error, beginning with the JSON path to the fault.
struct BadTimeline {
    const char* what;
    const char* component;
    const char* message;
};

class BadTimelines : public Timelines, public ::testing::WithParamInterface<BadTimeline> {};

TEST_P(BadTimelines, AreDataErrorsNamingFileAndPath) {
    const BadTimeline c = GetParam();
    // The faulty component is the only one on the root, hence /components/0 in each expected path.
    // The child gives the cases a real "Stage" to point at, so a missing target is not what gets
    // reported; it has no Animator, which the trigger case relies on.
    assets.Write("Resources/Bad.json", std::string(R"({ "components": [ )") + c.component +
                                           R"( ], "children": [ { "name": "Stage", "components": [ { "type": "Stage" } ] } ] })");
    try {
        (void)engine->LoadTemplate("Bad");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Bad.json: "));
        EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
}

// Key times count from the start of their track: in the case past the end, the key at 1.5 s would
// fit a 2 s timeline by itself, but its track starts at 1 s, which puts it at 2.5 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTimelines,
    ::testing::Values(
        BadTimeline{"track after the end",
                    R"({ "type": "Timeline", "length": 2, "tracks": [ { "time": 1, "activate": "Stage" }, { "time": 2.5, "activate": "Stage" } ] })",
                    "/components/0/tracks/1/time: expected a time within the timeline's length (0 to 2 s), found 2.5"},
        BadTimeline{"track before the start", R"({ "type": "Timeline", "tracks": [ { "time": -0.5, "deactivate": "Stage" } ] })",
                    "/components/0/tracks/0/time"},
        BadTimeline{"signal naming no method",
                    R"({ "type": "Timeline", "tracks": [ { "time": 0, "signal": [ { "target": "Stage", "component": "Stage", "method": "Nope" } ] } ] })",
                    "/components/0/tracks/0/signal/0: expected a method of Stage callable by name"},
        BadTimeline{"end signal naming no method",
                    R"({ "type": "Timeline", "onEnd": [ { "target": "Stage", "component": "Stage", "method": "Nope" } ] })",
                    "/components/0/onEnd/0: expected a method of Stage callable by name"},
        BadTimeline{"two actions in one track", R"({ "type": "Timeline", "tracks": [ { "time": 0, "activate": "Stage", "deactivate": "Stage" } ] })",
                    "/components/0/tracks/0: expected"},
        BadTimeline{"camera keys not starting at zero",
                    R"({ "type": "Timeline", "tracks": [ { "time": 0, "camera": "Stage", "keys": [ { "at": 0.5, "position": [0, 1, 0] } ] } ] })",
                    "/components/0/tracks/0/keys/0/at: expected 0 for the first key"},
        BadTimeline{"camera keys out of order",
                    R"({ "type": "Timeline", "length": 3, "tracks": [ { "time": 0, "camera": "Stage", "keys": [ { "at": 0, "position": [0, 1, 0] }, { "at": 2 }, { "at": 1 } ] } ] })",
                    "/components/0/tracks/0/keys/2/at: expected a time after the previous key's 2 s"},
        BadTimeline{"camera keys past the end",
                    R"({ "type": "Timeline", "length": 2, "tracks": [ { "time": 1, "camera": "Stage", "keys": [ { "at": 0 }, { "at": 1.5 } ] } ] })",
                    "/components/0/tracks/0/keys/1/at: expected a key within the timeline's length"},
        BadTimeline{"an orbit round nothing",
                    R"({ "type": "Timeline", "tracks": [ { "time": 0, "camera": "Stage", "keys": [ { "at": 0 }, { "at": 1, "orbit": true } ] } ] })",
                    "/components/0/tracks/0/keys/1/orbit"},
        BadTimeline{"a camera without keys", R"({ "type": "Timeline", "tracks": [ { "time": 0, "camera": "Stage" } ] })",
                    "/components/0/tracks/0: expected"},
        BadTimeline{"keys on an activation", R"({ "type": "Timeline", "tracks": [ { "time": 0, "activate": "Stage", "keys": [] } ] })",
                    "/components/0/tracks/0: expected"},
        BadTimeline{"trigger without an animator", R"({ "type": "Timeline", "tracks": [ { "time": 0, "animator": "Stage", "trigger": "Wave" } ] })",
                    "/components/0/tracks/0/animator: expected an object with a Animator"}),
    [](const auto& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the spaces
        // go: "track after the end" becomes "trackaftertheend". A new case needs a description
        // that stays unique and has no punctuation.
        std::string name = param.param.what;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
}  // namespace kiko
