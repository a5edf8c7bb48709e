// The life-callback order and the frame's promises that game code leans on.

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kiko {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by all recorders and all tests here. A test clears it again after its own set-up, so that
// the next expectation lists only the callbacks of the step under test.
std::vector<std::string> g_calls;

// Records every callback as "<label>:<callback>".
class Recorder : public Behaviour {
public:
    // Stays "?" until someone sets it, which marks callbacks that ran before the label was in
    // place.
    std::string label = "?";
    static void Describe(TypeInfo<Recorder>& t) { t.Field("label", &Recorder::label); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { g_calls.push_back(label + ":" + what); }
};
KIKO_COMPONENT(Recorder);

class Lifecycle : public test::EngineTest {
protected:
    // Clearing at the start also drops whatever was recorded while an earlier test was torn down.
    void SetUp() override {
        g_calls.clear();
        EngineTest::SetUp();
    }
    // The label is set only after AddComponent returns. On an active object Awake and OnEnable
    // have run by then and are recorded under "?", so tests that add to an active object clear
    // g_calls afterwards. On an inactive object the label is there before the first callback.
    Recorder& Add(GameObject& o, const std::string& label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    // A root "a" with recorders a1 and a2, a child "b" with recorder b, built inactive.
    GameObject& Tree() {
        GameObject& a = GameObject::Create("a");
        // Must come before the recorders are added; on an active object they would awake at once,
        // under the default label.
        a.SetActive(false);
        Add(a, "a1");
        Add(a, "a2");
        GameObject& b = GameObject::Create("b");
        b.transform.SetParent(&a.transform);  // before its components, so that nothing awakes yet
        Add(b, "b");
        return a;
    }
};

// OnEnable follows its own component's Awake directly, so a2 has not awoken yet when a1 is
// enabled. All components of the parent come before those of the child.
TEST_F(Lifecycle, ActivationRunsAwakeThenOnEnablePerComponentParentFirst) {
    GameObject& a = Tree();
    EXPECT_THAT(g_calls, IsEmpty());
    a.SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake", "b:OnEnable"));
}

// Each phase runs over all recorders before the next begins: every Start, then every Update, then
// every LateUpdate.
TEST_F(Lifecycle, StartComesInTheNextFrameBeforeUpdateAndOnlyOnce) {
    GameObject& a = Tree();
    a.SetActive(true);
    g_calls.clear();
    Frames(1);
    EXPECT_THAT(g_calls, ElementsAre("a1:Start", "a2:Start", "b:Start", "a1:Update", "a2:Update", "b:Update",
                                     "a1:LateUpdate", "a2:LateUpdate", "b:LateUpdate"));
    // Turning the tree off and on records OnDisable and OnEnable, which the clear below drops. The
    // next frame then has no Start, since that callback is spent after the first time.
    a.SetActive(false);
    a.SetActive(true);
    g_calls.clear();
    Frames(1);
    EXPECT_THAT(g_calls, ElementsAre("a1:Update", "a2:Update", "b:Update", "a1:LateUpdate", "a2:LateUpdate",
                                     "b:LateUpdate"));
}

TEST_F(Lifecycle, DeactivationAndReactivationSkipAwake) {
    GameObject& a = Tree();
    a.SetActive(true);
    g_calls.clear();
    a.SetActive(false);
    EXPECT_THAT(g_calls, ElementsAre("a1:OnDisable", "a2:OnDisable", "b:OnDisable"));
    g_calls.clear();
    a.SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("a1:OnEnable", "a2:OnEnable", "b:OnEnable"));
}

// Index 1 is a2, the second recorder added. It gets its Awake with the others but no OnEnable,
// because its own enabled flag is off.
TEST_F(Lifecycle, AComponentDisabledOnAnActiveObjectStillAwakes) {
    GameObject& a = Tree();
    a.GetComponents<Recorder>()[1]->SetEnabled(false);
    a.SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("a1:Awake", "a1:OnEnable", "a2:Awake", "b:Awake", "b:OnEnable"));
}

TEST_F(Lifecycle, DestroyWaitsForTheFrameEndWhileFindsStillSeeTheObject) {
    GameObject& a = Tree();
    a.SetActive(true);
    Frames(1);
    g_calls.clear();
    Ref<GameObject> ref(&a);
    Ref<Recorder> b = a.GetComponentInChildren<Recorder>();
    // Only requests the destruction: the reference still holds, the path is still found and no
    // callback has run until the next frame ends.
    Destroy(&a);
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::Find("a/b"), &a.transform.GetChild(0).Owner());
    EXPECT_THAT(g_calls, IsEmpty());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(b);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // The frame ran in full before the destruction: deactivation first, then OnDestroy.
    EXPECT_THAT(g_calls, ElementsAre("a1:Update", "a2:Update", "b:Update", "a1:LateUpdate", "a2:LateUpdate",
                                     "b:LateUpdate", "a1:OnDisable", "a2:OnDisable", "b:OnDisable", "a1:OnDestroy",
                                     "a2:OnDestroy", "b:OnDestroy"));
}

// 0.9 s leaves the object 0.1 s short of its delay. The 5 s at time scale 0 add nothing, and the
// last 0.2 s bring game time to 1.1 s, past the 1.0 s asked for.
TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    GameObject& a = GameObject::Create("a");
    Ref<GameObject> ref(&a);
    Destroy(&a, 1.0);
    Seconds(0.9);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyImmediateRunsCallbacksAtOnceAndNeverAwokenObjectsGetNoOnDestroy) {
    GameObject& a = Tree();  // inactive: nothing awoke
    DestroyImmediate(&a);
    EXPECT_THAT(g_calls, IsEmpty());
    // FindPath also sees inactive objects. GameObject::Find would give null for this tree even if
    // it still existed, and so prove nothing.
    EXPECT_EQ(engine->FindPath("a"), nullptr);

    GameObject& c = GameObject::Create("c");
    Add(c, "c");
    g_calls.clear();
    DestroyImmediate(&c);
    EXPECT_THAT(g_calls, ElementsAre("c:OnDisable", "c:OnDestroy"));
}

// Destroying a component waits for the frame end just as an object's destruction does, so the
// recorder still gets its Start, Update and LateUpdate before OnDisable and OnDestroy.
TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject& c = GameObject::Create("c");
    Recorder& r = Add(c, "c");
    g_calls.clear();
    Destroy(&r);
    Frames(1);
    EXPECT_THAT(g_calls, ElementsAre("c:Start", "c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"));
    EXPECT_EQ(c.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("c"), &c);
}

// A behaviour that throws from Update, to show that one failing callback stops only itself.
class Thrower : public Behaviour {
public:
    Ref<GameObject> missing;
    // The reference is never set, so using it throws instead of reaching SetActive.
    void Update() override { missing->SetActive(false); }
};

TEST_F(Lifecycle, AnExceptionEndsOnlyThatCallback) {
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Thrower>();
    Add(o, "after");
    g_calls.clear();
    Frames(1);
    // The thrower was added first, yet the recorder beside it gets its Update and LateUpdate in
    // the same frame, so the exception did not end the frame's loop.
    EXPECT_THAT(g_calls, ElementsAre("after:Start", "after:Update", "after:LateUpdate"));
    EXPECT_TRUE(Log::Contains("MissingReference: a reference is not set (in "));
}

// Instantiates a second recorder tree from its own Awake, and destroys itself in Update.
class Spawner : public Behaviour {
public:
    // The new object is active, so its recorder awakes inside AddComponent, before the label is
    // assigned. It is a root and not a child of the spawner, so it outlives the spawner's
    // destruction.
    void Awake() override {
        GameObject& child = GameObject::Create("spawned");
        child.AddComponent<Recorder>().label = "spawned";
    }
    void Update() override { Destroy(&gameObject()); }
};

// The spawner awakes inside AddComponent, before any frame runs, so the spawned recorder is ready
// to get its Start in the one frame that follows. That frame also ends the spawner, whose Update
// asks for its own destruction.
TEST_F(Lifecycle, ObjectsMadeDuringAFrameJoinInTheNext) {
    GameObject& o = GameObject::Create("spawner");
    o.AddComponent<Spawner>();
    // The recorder's label is set after AddComponent returns, so its first callbacks show the default.
    EXPECT_THAT(g_calls, ElementsAre("?:Awake", "?:OnEnable"));
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(GameObject::Find("spawner"), nullptr);
    EXPECT_THAT(g_calls, ElementsAre("spawned:Start", "spawned:Update", "spawned:LateUpdate"));
}

TEST_F(Lifecycle, FindsSeeOnlyActiveObjects) {
    GameObject& a = Tree();
    a.SetTag("Player");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    // Checks that the tree is there, so the null results above come from its being inactive.
    EXPECT_EQ(engine->FindPath("a/b"), &a.transform.GetChild(0).Owner());  // the driver's path sees all
    a.SetActive(true);
    EXPECT_EQ(GameObject::Find("b"), &a.transform.GetChild(0).Owner());
    // A path gives the same object with or without the leading slash. With the slash it starts at
    // a root, so "/b" finds nothing, while a plain "b" also matches a child.
    EXPECT_EQ(GameObject::Find("a/b"), GameObject::Find("/a/b"));
    EXPECT_EQ(GameObject::Find("/b"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 3u);
}

// The object's own active flag is never touched; the inactive parent alone makes it inactive in
// the hierarchy. That costs it OnDisable but not OnDestroy.
TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& c = GameObject::Create("c");
    Add(c, "c");
    g_calls.clear();
    c.transform.SetParent(&hidden.transform);
    EXPECT_THAT(g_calls, ElementsAre("c:OnDisable"));
    EXPECT_FALSE(c.ActiveInHierarchy());
}

}  // namespace
}  // namespace kiko
