// Faults that games hit when callbacks create and destroy objects: destruction from inside life
// callbacks, exceptions of any type, re-entrant activation, the order of delayed calls, the
// clocks inside a physics step, what a use of a destroyed object says, and the paused app.

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Provokes faults by running test code from inside engine callbacks and then checks which
// callbacks ran and what was logged. An Actor appends "label:callback" to this shared list and, in
// the one callback it was told to use, runs its action, which may destroy or activate objects. The
// tests compare the list with the expected order or count single entries. Because the list is
// global, it is cleared before each test and again wherever earlier notes would disturb a
// comparison.
std::vector<std::string> g_heard;

// Runs `act` from the callback named in `when`, and notes the callbacks.
class Actor : public Behaviour {
public:
    std::string label = "?";
    std::string when;
    std::function<void(Actor&)> act;

    // Invoke() finds methods by name, so the two used for delayed calls have to be registered.
    static void Describe(TypeInfo<Actor>& t) {
        t.Method("Early", &Actor::Early);
        t.Method("Late", &Actor::Late);
    }
    void Awake() override { On("Awake"); }
    void OnEnable() override { On("OnEnable"); }
    void Update() override { On("Update"); }
    void LateUpdate() override { On("LateUpdate"); }
    void FixedUpdate() override {  // not noted: physics steps fall where the frame times put them
        if (act && when == "FixedUpdate") act(*this);
    }
    void OnDisable() override { On("OnDisable"); }
    void OnDestroy() override { On("OnDestroy"); }
    void Early() { g_heard.push_back(label + ":Early"); }
    void Late() { g_heard.push_back(label + ":Late"); }

private:
    // Notes the callback first, so it is recorded even if the action destroys this actor. The
    // action comes last because no member may be touched after it.
    void On(const char* callback) {
        g_heard.push_back(label + ":" + callback);
        if (act && when == callback) act(*this);
    }
};
KIKO_COMPONENT(Actor);

class EngineFaults : public test::EngineTest {
protected:
    void SetUp() override {
        g_heard.clear();
        EngineTest::SetUp();
    }
    // The label and action are set after AddComponent() returns, so an action meant for Awake or
    // OnEnable needs an object that is still inactive.
    static Actor& Add(GameObject& o, std::string label, std::string when = {}, std::function<void(Actor&)> act = {}) {
        auto& a = o.AddComponent<Actor>();
        a.label = std::move(label);
        a.when = std::move(when);
        a.act = std::move(act);
        return a;
    }
    /// An inactive object whose components are set up before anything awakes.
    static GameObject& Inactive(const std::string& name) {
        GameObject& o = GameObject::Create(name);
        o.SetActive(false);
        return o;
    }
};

TEST_F(EngineFaults, AnObjectDestroyingItselfFromAwakeOrOnEnableStopsItsPass) {
    for (const char* callback : {"Awake", "OnEnable"}) {
        SCOPED_TRACE(callback);
        g_heard.clear();
        GameObject& o = Inactive("o");
        // The object goes away in the middle of its own activation pass, so the pass must notice
        // this before it reaches "second". That holds for OnEnable too, which means a component is
        // enabled before the next one awakes.
        Add(o, "first", callback, [](Actor& a) { DestroyImmediate(&a.gameObject()); });
        Add(o, "second");
        // The plain reference `o` dangles after the activation; the Ref can still be asked.
        const Ref<GameObject> ref(&o);
        o.SetActive(true);
        EXPECT_FALSE(ref);
        EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), "second:Awake"), 0);
        EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), "first:OnDestroy"), 1);
    }
}

TEST_F(EngineFaults, AChildDestroyingItsParentFromOnDestroyRunsEachOnDestroyOnce) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform.SetParent(&parent.transform);
    Add(parent, "parent");
    // Destroying the parent reaches the child again while the child's own destruction is under
    // way. Each of the three components must still hear OnDestroy exactly once.
    Add(child, "child", "OnDestroy", [&parent](Actor&) { DestroyImmediate(&parent); });
    Add(child, "sibling");
    const Ref<GameObject> ref(&parent);
    DestroyImmediate(&child);
    EXPECT_FALSE(ref);
    for (const char* label : {"parent", "child", "sibling"})
        EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), std::string(label) + ":OnDestroy"), 1) << label;
}

TEST_F(EngineFaults, SetActiveFromInsideADeactivationIsRefused) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform.SetParent(&parent.transform);
    // Tries to reactivate the parent halfway through its deactivation. If that were allowed,
    // "later", which was added after this actor, could end up enabled under a parent that is being
    // switched off.
    Add(child, "undo", "OnDisable", [&parent](Actor&) { parent.SetActive(true); });
    Actor& later = Add(child, "later");
    parent.SetActive(false);
    EXPECT_FALSE(parent.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_FALSE(later.IsActiveAndEnabled());
    EXPECT_TRUE(Log::Contains("GameObject 'parent' is already being activated or deactivated."));
}

TEST_F(EngineFaults, AnAwakeMayHideAPartOfTheObjectBeingActivated) {
    GameObject& menu = Inactive("menu");
    GameObject& lock = GameObject::Create("lock");
    lock.transform.SetParent(&menu.transform);
    Actor& lockActor = Add(lock, "lock");
    // The counterpart of the refusal above: the menu is being activated, but its pass has not
    // reached the lock yet, so the lock may still be switched off and then never awakes.
    Add(menu, "menu", "Awake", [&lock](Actor&) { lock.SetActive(false); });
    menu.SetActive(true);
    EXPECT_FALSE(lock.ActiveSelf());
    EXPECT_FALSE(lockActor.IsActiveAndEnabled());
    EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), "lock:Awake"), 0);
    EXPECT_FALSE(Log::Contains("already being activated"));
}

// Holds a routine whose predicate throws something that is no std::exception once the frames
// check it.
class OddThrower : public Behaviour {
public:
    Routine Wait() {
        // The first check returns false and suspends the routine; the second throws an int, which
        // a handler for std::exception would not catch.
        co_await WaitUntil([checks = 0]() mutable {
            if (++checks > 1) throw 42;
            return false;
        });
    }
};
KIKO_COMPONENT(OddThrower);

TEST_F(EngineFaults, AnythingThrownFromAPredicateEndsOnlyThatRoutine) {
    GameObject& o = GameObject::Create("o");
    auto& thrower = o.AddComponent<OddThrower>();
    Add(o, "after");
    thrower.StartRoutine(thrower.Wait());
    g_heard.clear();
    Frames(2);
    // Both frames run in full for the neighbouring component, so the exception did not cut a frame
    // short.
    EXPECT_THAT(g_heard, ElementsAre("after:Update", "after:LateUpdate", "after:Update", "after:LateUpdate"));
    EXPECT_EQ(Log::Captured().back().text, "Exception of an unknown type");
}

TEST_F(EngineFaults, DelayedCallsDueInOneFrameRunByDueTimeThenByOrder) {
    GameObject& o = GameObject::Create("o");
    Actor& a = Add(o, "a");
    // Requested first but due last. The two calls due at 0.2 tie, and the one requested earlier
    // runs first.
    a.Invoke("Late", 0.25);
    a.Invoke("Early", 0.2);
    Actor& b = Add(o, "b");
    b.Invoke("Early", 0.2);
    g_heard.clear();
    engine->Frame(0.3);
    // Removes the notes of Update and LateUpdate, since both names contain this text.
    std::erase_if(g_heard, [](const std::string& s) { return s.find("Update") != std::string::npos; });
    EXPECT_THAT(g_heard, ElementsAre("a:Early", "b:Early", "a:Late"));
}

TEST_F(EngineFaults, TimeInsideAPhysicsStepIsTheStepsTime) {
    GameObject& o = GameObject::Create("o");
    std::vector<float> times;
    Add(o, "f", "FixedUpdate", [&times](Actor&) { times.push_back(Time::time()); });
    // The remaining 0.01 s is too short for a third step. The clock therefore reads 0.02 and 0.04
    // inside the steps and 0.05 once the frame is over.
    engine->Frame(0.05);  // two steps of 0.02 s
    ASSERT_EQ(times.size(), 2u);
    EXPECT_FLOAT_EQ(times[0], 0.02f);
    EXPECT_FLOAT_EQ(times[1], 0.04f);
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
}

TEST_F(EngineFaults, AUseOfADestroyedObjectNamesItAndTheCallback) {
    GameObject& title = GameObject::Create("Title");
    const Ref<Actor> gone = &Add(title, "gone");
    GameObject& reader = GameObject::Create("reader");
    Add(reader, "reader", "Update", [gone](Actor&) { (void)gone->label; });
    Destroy(&title);
    // Two frames, so that at least one Update of the reader comes after the destruction. The
    // message must still give the name of an object that no longer exists.
    Frames(2);
    EXPECT_TRUE(Log::Contains("MissingReference: the Actor of 'Title' was destroyed (in Actor.Update)"));
}

TEST_F(EngineFaults, WhileThePausedAppStandsStillRealTimeWorkGoesOnAndGameCallsWait) {
    GameObject& o = GameObject::Create("o");
    Add(o, "game");
    Frames(1);
    engine->SetPaused(true);
    g_heard.clear();
    const double time = engine->GetClock().time;
    // Posted work follows real time and so runs during the pause, while the game calls it makes
    // are held back and the game clock stands still.
    engine->PostAfter(0.5, [this] {
        g_heard.push_back("platform");
        engine->CallGame([] { g_heard.push_back("reward"); });
        engine->CallGame([] { g_heard.push_back("closed"); });
    });
    Seconds(1);
    EXPECT_THAT(g_heard, ElementsAre("platform"));
    EXPECT_EQ(engine->GetClock().time, time);
    engine->SetPaused(false);
    // The app is running again, but two held calls are still waiting. Running this one at once
    // would let it overtake them.
    engine->CallGame([] { g_heard.push_back("after resume"); });
    EXPECT_THAT(g_heard, ElementsAre("platform")) << "a call behind held ones waits its turn";
    // The held calls run in the order they were made, before the first Update after the pause.
    Frames(1);
    EXPECT_THAT(g_heard, ElementsAre("platform", "reward", "closed", "after resume", "game:Update", "game:LateUpdate"));
}

}  // namespace
}  // namespace kiko
