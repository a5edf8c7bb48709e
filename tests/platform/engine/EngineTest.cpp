// Engine services around the object tree: the store's frame commits, assets, call lists.

#include "TestEngine.h"

#include "platform/engine/AppStatics.h"
#include "platform/engine/Asset.h"
#include "platform/engine/CallList.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"

#include <gmock/gmock.h>

#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Drives an engine frame by frame and checks the services around the object tree: when preferences
// are committed, how often fixed steps run, and what happens to systems and posted work added
// during or between frames. The later tests write JSON prefabs into a temporary asset folder, load
// them through Resources and check the clones. Components declared here describe their fields and
// methods by name, which is how that data reaches them. Tests that need a store on disk, or fresh
// statics, start a new engine themselves.
class Frames : public test::EngineTest {};

TEST_F(Frames, AFrameThatWroteCommitsAtItsEndSoAKillLosesOnlyTheFrameInProgress) {
    const auto prefs = assets.Path() / "profile" / "prefs.db";
    // The engine under test runs in a child process, so it can be killed for real while the parent
    // lives to read what was left on disk.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        StartEngine(prefs);
        PlayerPrefs::SetInt("Levels", 4);
        // Writes 4 to disk at the end of this frame. The two writes after it belong to a frame
        // that never ends, so they must be lost.
        engine->Frame(kFrame);
        PlayerPrefs::SetInt("Levels", 5);
        PlayerPrefs::SetString("late", "lost");
        // SIGKILL cannot be caught, so no destructor gets a chance to commit the pending writes.
        raise(SIGKILL);
        // Reached only if the signal failed; it leaves without running the parent's cleanup, and
        // the parent then sees a normal exit and fails.
        _exit(1);
    }
    int status = 0;
    // The child must be gone before the parent opens the same store.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    StartEngine(prefs);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("late"));
}

TEST_F(Frames, PauseCommitsAndTellsActiveComponents) {
    struct Listener : Behaviour {
        std::vector<bool> pauses;
        void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    };
    StartEngine(assets.Path() / "prefs.db");
    auto& listener = GameObject::Create("l").AddComponent<Listener>();
    PlayerPrefs::SetInt("coins", 3);
    // Shows that there is something to commit, without which the check after the pause would prove
    // nothing.
    EXPECT_TRUE(engine->Prefs()->HasPendingWrites());
    // No frame runs in this test, so the commit has to come from the pause itself.
    engine->SetPaused(true);
    EXPECT_FALSE(engine->Prefs()->HasPendingWrites());
    engine->SetPaused(false);
    EXPECT_EQ(listener.pauses, (std::vector<bool>{true, false}));
}

TEST_F(Frames, PhysicsStepsFollowScaledTimeInFixedSteps) {
    struct Stepper : Behaviour {
        int steps = 0;
        float delta = 0;
        void FixedUpdate() override {
            ++steps;
            // Read inside the step, where the delta is the fixed step and not the length of the
            // frame.
            delta = Time::deltaTime();
        }
    };
    auto& s = GameObject::Create("s").AddComponent<Stepper>();
    int simulated = 0;
    engine->AddSystem(FramePhase::PhysicsSimulation, [&] { ++simulated; });
    Seconds(1);
    // One second in steps of 0.02 s makes 50, and the simulation phase runs once for each. At
    // scale 0 no step is added; at 0.5 a real second gives 25 more, hence 75.
    EXPECT_EQ(s.steps, 50);
    EXPECT_EQ(simulated, 50);
    EXPECT_FLOAT_EQ(s.delta, 0.02f);
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(s.steps, 50);
    Time::SetTimeScale(0.5f);
    Seconds(1);
    EXPECT_EQ(s.steps, 75);
}

TEST_F(Frames, SystemsMayAddAndRemoveSystemsWhileTheyRun) {
    std::vector<std::string> ran;
    int self = 0;
    // The id is captured by reference, because it is assigned only after AddSystem returns, and
    // the first run comes later still.
    self = engine->AddSystem(FramePhase::Input, [&] {
        ran.push_back("self");
        // The loop below still uses this callable's captures, so the engine must keep it alive
        // until it returns, even though it has just been removed.
        engine->RemoveSystem(self);
        // Enough new systems to move a vector's storage.
        for (int i = 0; i < 64; ++i) engine->AddSystem(FramePhase::Draw, [&ran] { ran.push_back("added"); });
    });
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "self"), 1);
    // The 64 systems are added in the input phase, before that frame's draw phase, so they run in
    // both frames: 64 times 2.
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "added"), 128);  // the draw pass of both frames
}

TEST_F(Frames, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] { engine->Post([&] { ranOn = std::this_thread::get_id(); ++runs; }); });
    // Once joined, the work has certainly been posted; a count still at 0 shows that it was queued
    // and not run on the worker.
    worker.join();
    EXPECT_EQ(runs, 0);
    engine->Frame(kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, main);
    // A second frame shows that posted work is dropped after it has run.
    engine->Frame(kFrame);
    EXPECT_EQ(runs, 1);
}

struct Clip {
    std::string title;
    float length = 0;
    static void Describe(TypeInfo<Clip>& t) {
        t.Field("title", &Clip::title);
        t.Field("length", &Clip::length);
    }
};

class Player : public Behaviour {
public:
    Asset<Clip> clip;
    CallList onDone;
    // Starts at -1, so a component that was never called can be told from one that was.
    int heard = -1;
    std::string said;
    // Fields listed here can be set from data, and methods listed here can be named by a call
    // list. The field heard is left out, so it is not carried over to copies.
    static void Describe(TypeInfo<Player>& t) {
        t.Field("clip", &Player::clip);
        t.Field("onDone", &Player::onDone);
        t.Method("Hear", &Player::Hear);
        t.Method("Say", &Player::Say);
    }
    void Hear(int n) { heard = n; }
    void Say(std::string text) { said = std::move(text); }
};
KIKO_COMPONENT(Player);

TEST_F(Frames, AssetsAreSharedAndCallListsTargetTheirOwnClone) {
    assets.Write("Audio/Theme.json", R"({ "title": "Theme", "length": 12.5 })");
    assets.Write("Resources/Jukebox.json", R"({
      "components": [ { "type": "Player", "clip": "Audio/Theme",
                        "onDone": [ { "target": "Echo", "component": "Player", "method": "Hear", "arg": 3 },
                                    { "target": ".", "component": "Player", "method": "Say", "arg": "done" } ] } ],
      "children": [ { "name": "Echo", "components": [ { "type": "Player", "clip": "Audio/Theme" } ] } ]
    })");
    // Yields a prototype to clone from. The first call targets the child Echo, the second the
    // object itself, written as a dot.
    const GameObject* prototype = Resources::Load("Jukebox");
    ASSERT_NE(prototype, nullptr);
    GameObject& a = Instantiate(*prototype);
    GameObject& b = Instantiate(*prototype);
    auto* player = a.GetComponent<Player>();
    auto* echo = a.transform.Find("Echo")->Owner().GetComponent<Player>();
    EXPECT_EQ(player->clip->length, 12.5f);
    EXPECT_EQ(player->clip.Get(), echo->clip.Get());  // read once, shared
    int listened = 0;
    // Listeners added in code run on the same Invoke as the calls that came from the data.
    player->onDone.AddListener([&] { ++listened; });
    player->onDone.Invoke();
    EXPECT_EQ(echo->heard, 3);
    EXPECT_EQ(player->said, "done");
    EXPECT_EQ(listened, 1);
    // The second clone's Echo was not touched: targets are found within the clone that invokes,
    // not in the prototype or a sibling.
    EXPECT_EQ(b.transform.Find("Echo")->Owner().GetComponent<Player>()->heard, -1);
}

TEST_F(Frames, BadAssetsAndCallsAreDataErrors) {
    assets.Write("Audio/Bad.json", R"({ "length": "long" })");
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({ "components": [ { "type": "Player", "clip": "Audio/None" } ] })",
         R"(/components/0/clip: expected an asset path (no such asset), found "Audio/None")"},
        {R"({ "components": [ { "type": "Player", "clip": "Audio/Bad" } ] })",
         R"(Bad.json: /length: expected a number, found "long")"},
        {R"({ "components": [ { "type": "Player", "onDone": [ { "target": ".", "component": "Player", "method": "Hear", "arg": "x" } ] } ] })",
         R"(/components/0/onDone/0: expected the argument type of Player.Hear, found "x")"},
        {R"({ "components": [ { "type": "Player", "onDone": [ { "target": ".", "component": "Player", "method": "Sing" } ] } ] })",
         R"(/components/0/onDone/0: expected a method of Player callable by name, found "Sing")"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a file of its own, so none can be answered by an earlier load.
        const std::string name = "Case" + std::to_string(n++);
        assets.Write("Resources/" + name + ".json", c.text);
        // A bad prefab does not throw here: the load yields null and the message goes to the
        // engine's list. An error inside a referenced asset names that asset's file, as with
        // Bad.json.
        EXPECT_EQ(Resources::Load(name), nullptr) << c.text;
        // Calling back on an empty list would be undefined, so the test stops here instead.
        ASSERT_FALSE(engine->DataErrors().empty());
        EXPECT_THAT(engine->DataErrors().back(), HasSubstr(c.message));
    }
}

TEST_F(Frames, CopiesOfSceneObjectsAreCleanClonesAndRandomRepeatsWithItsSeed) {
    GameObject& source = GameObject::Create("Source");
    source.AddComponent<Player>().heard = 9;  // not a described field: the copy keeps its default
    // The parent given is the source's own transform, so the copy ends up as a child of the object
    // it was made from.
    GameObject& copy = Instantiate(source, &source.transform);
    EXPECT_EQ(copy.Name(), "Source(Clone)");
    EXPECT_EQ(copy.GetComponent<Player>()->heard, -1);
    EXPECT_EQ(copy.transform.Parent(), &source.transform);

    Random::InitState(42);
    // Elements of a braced list are evaluated from left to right, so the three draws are stored in
    // the order the loop repeats them.
    const int first[3] = {Random::Range(0, 100), Random::Range(0, 100), Random::Range(0, 100)};
    Random::InitState(42);
    for (int value : first) EXPECT_EQ(Random::Range(0, 100), value);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// State a component keeps in statics for the app's run (a pending flag, a state).
struct RunState {
    static inline int visits = 0;
    static inline std::string name = "first";
};
// Lists the statics the engine resets; both initial values must come back, the number and the
// string.
KIKO_APP_STATICS(RunState::visits, RunState::name);

TEST_F(Frames, EachEngineStartsTheAppsStaticsAtTheirInitialValues) {
    RunState::visits = 3;
    RunState::name = "changed";
    // A new engine stands for a new run of the app in the same process, where statics would
    // otherwise keep the values set above.
    StartEngine();
    EXPECT_EQ(RunState::visits, 0);
    EXPECT_EQ(RunState::name, "first");
}

}  // namespace
}  // namespace kiko
