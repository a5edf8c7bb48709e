// Animators: parameters, states and their time, the frame phase they advance in, controllers read
// from data.

#include "platform/anim/Animator.h"

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <functional>

namespace kiko {
namespace {

using ::testing::HasSubstr;

// Real animators run this controller through whole frames, and the tests then compare the
// parameters and normalised time they report. That time grows by seconds × state speed × animator
// speed ÷ length, so Idle gains 0.5 per second (1 ÷ 2) and Throw gains 4 (2 ÷ 0.5). No state here
// has transitions, so only Play or another controller changes the state, and no transition
// consumes a set trigger. Combo and MoveSet_ID have non-zero defaults, which tells a default read
// from the data apart from a zeroed value. The last two tests load templates around broken
// controllers and compare the data errors instead.
constexpr const char* kHeroine = R"({
  "parameters": [
    { "name": "Joy", "type": "Bool" },
    { "name": "Combo", "type": "Float", "defaultFloat": 0.25 },
    { "name": "MoveSet_ID", "type": "Int", "defaultInt": 2 },
    { "name": "Walk", "type": "Trigger" } ],
  "states": [
    { "name": "Idle", "length": 2, "loop": true },
    { "name": "Throw", "length": 0.5, "speed": 2 } ]
})";

// Gives each test the Heroine controller on disk and short ways to make an animator, read its
// normalised time and collect the warnings logged so far.
class Animators : public test::EngineTest {
protected:
    // The base set-up runs first; the controller file is then in place before a test body loads
    // it.
    void SetUp() override {
        EngineTest::SetUp();
        assets.Write("Animators/Heroine.json", kHeroine);
    }

    // The controller is assigned after the component exists, and the tests may query parameters
    // and states straight away, before a frame has run. The returned reference is valid only as
    // long as the animator's game object, so a test that destroys the object must not use it
    // again.
    static Animator& MakeAnimator(const char* controller = "Animators/Heroine") {
        auto& animator = GameObject::Create("Heroine").AddComponent<Animator>();
        animator.runtimeAnimatorController = Asset<AnimatorController>::Load(controller);
        return animator;
    }

    // The value is not wrapped to 0..1: after 3 s in Idle it is 1.5, not 0.5.
    static float Normalised(const Animator& animator) { return animator.GetCurrentAnimatorStateInfo().normalizedTime; }

    // Keeps the order of logging and takes the Warning level only, so an empty result says nothing
    // about entries of other levels. Tests that need the warnings of a single call clear the
    // capture before it.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> lines;
        for (const LogEntry& e : Log::Captured())
            if (e.level == LogLevel::Warning) lines.push_back(e.text);
        return lines;
    }
};

// Reads each parameter before a frame has run, then again after setting it and stepping, so both
// the defaults and the persistence of set values are covered.
TEST_F(Animators, ParametersStartAtTheirDefaultsAndTriggersStaySetUntilReset) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.GetBool("Joy"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Combo"), 0.25f);
    EXPECT_EQ(animator.GetInteger("MoveSet_ID"), 2);
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));

    animator.SetBool("Joy", true);
    animator.SetFloat("Combo", 0.75f);
    animator.SetInteger("MoveSet_ID", -1);
    animator.SetTrigger("Walk");
    // The frames give the animator a chance to drop the trigger. With no transition to take it, it
    // must still be set afterwards, and only ResetTrigger clears it.
    Frames(3);
    EXPECT_TRUE(animator.GetBool("Joy"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Combo"), 0.75f);
    EXPECT_EQ(animator.GetInteger("MoveSet_ID"), -1);
    EXPECT_TRUE(animator.IsTriggerSet("Walk"));
    animator.ResetTrigger("Walk");
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
    EXPECT_TRUE(Warnings().empty());
}

// Each call in the table must log exactly one warning. The getters among them must also return
// zero or false, and the state checks after the loop show that the rejected setters and Play left
// no trace.
TEST_F(Animators, UnknownNamesAndWrongTypesWarnOnceAndChangeNothing) {
    Animator& animator = MakeAnimator();
    // An animator that never gets a controller: names that are valid for Heroine, such as 'Joy'
    // and 'Idle', are unknown to it and give the same warnings as a misspelt name.
    Animator& bare = GameObject::Create("Bare").AddComponent<Animator>();
    // The lambdas hold the two animators by reference and all rows share them, so a setter that
    // wrongly took effect would show up in the checks after the loop.
    const struct {
        std::function<void()> call;
        const char* warning;
    } cases[] = {
        {[&] { animator.SetBool("Jump", true); }, "Parameter 'Jump' does not exist."},
        {[&] { EXPECT_EQ(animator.GetFloat("Speed"), 0); }, "Parameter 'Speed' does not exist."},
        {[&] { animator.SetFloat("Joy", 1); }, "Parameter 'Joy' has type Bool, not Float."},
        {[&] { EXPECT_FALSE(animator.GetBool("Walk")); }, "Parameter 'Walk' has type Trigger, not Bool."},
        {[&] { animator.SetTrigger("Combo"); }, "Parameter 'Combo' has type Float, not Trigger."},
        {[&] { animator.SetInteger("Combo", 3); }, "Parameter 'Combo' has type Float, not Int."},
        {[&] { EXPECT_EQ(animator.GetInteger("Joy"), 0); }, "Parameter 'Joy' has type Bool, not Int."},
        {[&] { animator.Play("Jump"); }, "State 'Jump' does not exist."},
        {[&] { EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo(1).IsName("Idle")); }, "Layer 1 does not exist."},
        {[&] { bare.SetBool("Joy", true); }, "Parameter 'Joy' does not exist."},
        {[&] { bare.Play("Idle"); }, "State 'Idle' does not exist."},
    };
    for (const auto& c : cases) {
        // Without clearing, the warnings of earlier rows would still be in the capture and the
        // comparison with a single line would fail.
        Log::ClearCapture();
        c.call();
        // Compares the whole list, so a second warning from the same call fails as well as a
        // missing or differently worded one.
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
    }
    // Joy was the target of a SetFloat, and Combo of a SetTrigger and a SetInteger; both must
    // still have their default values.
    EXPECT_FALSE(animator.GetBool("Joy"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Combo"), 0.25f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
    // Asking for the current state without a controller is allowed: it gives an info whose length
    // is 0.
    const AnimatorStateInfo none = bare.GetCurrentAnimatorStateInfo();
    EXPECT_EQ(none.length, 0);
    EXPECT_FALSE(bare.HasState("Idle"));
}

// Follows one animator through a looping and a non-looping state, checking that the time counts on
// past 1 in both and that Play sets it back to 0.
TEST_F(Animators, PlayRestartsAStateWhoseNormalisedTimeGrowsPastOne) {
    Animator& animator = MakeAnimator();
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));  // the first state is the default
    EXPECT_FALSE(info.IsName("Throw"));
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.length, 2);
    // 3 s ÷ 2 s of length = 1.5: one full cycle and half of the next.
    Seconds(3);
    EXPECT_NEAR(Normalised(animator), 1.5, 1e-4);  // looping: the integer part counts the cycles

    EXPECT_TRUE(animator.HasState("Throw"));
    EXPECT_FALSE(animator.HasState("Jump"));
    // Play takes effect for queries at once: the info read below already describes Throw at time
    // 0, with no frame in between.
    animator.Play("Throw");
    info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Throw"));
    EXPECT_EQ(info.normalizedTime, 0);
    EXPECT_FALSE(info.loop);
    // 0.5 s × speed 2 ÷ 0.5 s of length = 2.
    Seconds(0.5);  // the state plays at twice its speed
    EXPECT_NEAR(Normalised(animator), 2, 1e-4);
    // The animator's speed multiplies the state's own: the next half second adds 0.5 × 0.5 × 2 ÷
    // 0.5 = 1 to the 2 already counted.
    animator.speed = 0.5f;
    Seconds(0.5);
    EXPECT_NEAR(Normalised(animator), 3, 1e-4);  // non-looping states keep counting too
    // Throw is the current state already; playing it again must still restart it rather than be
    // ignored.
    animator.Play("Throw");
    EXPECT_EQ(Normalised(animator), 0);
}

// Plays the state in Update and reads it in LateUpdate, both in the same frame.
class Thrower : public Behaviour {
public:
    Ref<Animator> animator;
    // The fields start at -1, a value the normalised time does not take here, so a callback that
    // never ran cannot pass for a reading of 0.
    float seenInUpdate = -1;
    float seenInLateUpdate = -1;
    void Update() override {
        animator->Play("Throw");
        seenInUpdate = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    }
    void LateUpdate() override { seenInLateUpdate = animator->GetCurrentAnimatorStateInfo().normalizedTime; }
};

// Pins down the place of the animation step in the frame: a state played in Update has already
// advanced by one frame when LateUpdate of the same frame reads it.
TEST_F(Animators, AdvanceAfterUpdateAndBeforeLateUpdate) {
    Animator& animator = MakeAnimator();
    auto& thrower = animator.gameObject().AddComponent<Thrower>();
    thrower.animator = &animator;
    // Update replays Throw in every frame, so the second frame does not add to the first:
    // LateUpdate sees one frame's worth, kFrame × 2 ÷ 0.5, or about 0.067 with 60 frames a second.
    Frames(2);
    EXPECT_EQ(thrower.seenInUpdate, 0);
    EXPECT_NEAR(thrower.seenInLateUpdate, kFrame * 2 / 0.5, 1e-5);
}

// Three ways to stop an animator must each hold its time and let it go on from there, without
// restarting the state or catching up on the time missed.
TEST_F(Animators, StandStillWhileDisabledInactiveOrPaused) {
    // The first two rows stop a single animator, but the time scale is global, so its resume
    // function must put it back to 1 for the animator to move again.
    const struct {
        const char* name;
        std::function<void(Animator&)> pause;
        std::function<void(Animator&)> resume;
    } cases[] = {
        {"disabled", [](Animator& a) { a.SetEnabled(false); }, [](Animator& a) { a.SetEnabled(true); }},
        {"inactive", [](Animator& a) { a.gameObject().SetActive(false); },
         [](Animator& a) { a.gameObject().SetActive(true); }},
        {"time scale 0", [](Animator&) { Time::SetTimeScale(0); }, [](Animator&) { Time::SetTimeScale(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animator& animator = MakeAnimator();
        // Idle lasts 2 s, so the three seconds should read 0.5, still 0.5 while paused, and 1
        // after resuming. A restart would end at 0.5, and catching up would end at 1.5.
        Seconds(1);
        c.pause(animator);
        Seconds(1);
        EXPECT_NEAR(Normalised(animator), 0.5, 1e-4);
        c.resume(animator);
        Seconds(1);
        EXPECT_NEAR(Normalised(animator), 1, 1e-4);
    }
}

// Changes the set of running animators from its front, middle and end between steps. Each survivor
// must advance exactly once per frame while it is enabled, neither skipped nor stepped twice.
TEST_F(Animators, AnimatorsThatLeaveAndJoinKeepTheOthersAdvancing) {
    Animator& first = MakeAnimator();
    Animator& second = MakeAnimator();
    Animator& third = MakeAnimator();
    second.SetEnabled(false);
    Seconds(0.5);
    // The reference to the first animator dangles from here on, so only the other two are checked.
    DestroyImmediate(&first.gameObject());
    second.SetEnabled(true);
    Seconds(0.5);
    third.SetEnabled(false);
    Seconds(0.5);
    // Second ran during the last two half seconds and third during the first two. Each has 1 s of
    // Idle behind it, and 1 ÷ 2 = 0.5.
    EXPECT_NEAR(Normalised(second), 0.5, 1e-4);
    EXPECT_NEAR(Normalised(third), 0.5, 1e-4);
}

// Assigning a controller discards the parameter values, the current state and its time, even when
// the animator goes back to a controller it had before.
TEST_F(Animators, AnotherControllerStartsOverFromItsDefaults) {
    assets.Write("Animators/Star.json", R"({
      "parameters": [ { "name": "Twinkle", "type": "Bool", "defaultBool": true } ],
      "states": [ { "name": "Shine", "length": 1 } ] })");
    Animator& animator = MakeAnimator();
    animator.SetBool("Joy", true);
    animator.Play("Throw");
    Seconds(0.25);

    animator.runtimeAnimatorController = Asset<AnimatorController>::Load("Animators/Star");
    // Checked before any frame: the new controller's first state and defaults are visible as soon
    // as it is assigned.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Shine"));
    EXPECT_EQ(Normalised(animator), 0);
    EXPECT_TRUE(animator.GetBool("Twinkle"));
    Seconds(0.5);
    EXPECT_NEAR(Normalised(animator), 0.5, 1e-4);

    animator.runtimeAnimatorController = Asset<AnimatorController>::Load("Animators/Heroine");
    // Joy was set to true under the same controller earlier; coming back gives the default, not
    // the remembered value.
    EXPECT_FALSE(animator.GetBool("Joy"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Idle"));
    animator.runtimeAnimatorController = {};
    EXPECT_FALSE(animator.HasState("Idle"));
    // Steps the animator with no controller assigned; this must pass without a warning.
    Seconds(0.1);
    EXPECT_TRUE(Warnings().empty());
}

// A template gives the controller as a path string, and instances made from it share the loaded
// controller but not their parameter values.
TEST_F(Animators, TemplatesNameTheirControllerByAssetPath) {
    assets.Write("Resources/Heroine.json", R"({ "components": [ { "type": "Animator",
        "runtimeAnimatorController": "Animators/Heroine", "applyRootMotion": true, "speed": 0.5 } ] })");
    const GameObject* prototype = Resources::Load("Heroine");
    ASSERT_NE(prototype, nullptr);
    auto* a = Instantiate(*prototype).GetComponent<Animator>();
    auto* b = Instantiate(*prototype).GetComponent<Animator>();
    // Checked before the pointers are used, because GetComponent gives null when the component is
    // missing.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->runtimeAnimatorController.Path(), "Animators/Heroine");
    EXPECT_EQ(a->runtimeAnimatorController.Get(), b->runtimeAnimatorController.Get());  // read once, shared
    EXPECT_TRUE(a->applyRootMotion);
    EXPECT_EQ(a->GetInteger("MoveSet_ID"), 2);
    a->SetInteger("MoveSet_ID", 5);
    EXPECT_EQ(b->GetInteger("MoveSet_ID"), 2);  // values belong to each animator
    // Half speed on a 2 s state: 2 × 0.5 ÷ 2 = 0.5, which shows that the template's speed reached
    // the instance.
    Seconds(2);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.5, 1e-4);
}

// Every row breaks one rule of the controller format. Loading a template that uses the controller
// must fail, with an error that names the controller's file rather than the template's.
TEST_F(Animators, BadControllerFilesAreDataErrorsNamingTheFileAndPath) {
    // The paths in the messages count from 0: '/states/2/name' is the third state. Rows lean on
    // defaults for what they leave out, so a state without a length is accepted, and a parameter
    // without a type passes the Float check of a blend. A clip without a length lasts until its
    // last key: one key at 0 s gives length 0 and is refused, while the same key with length 1 is
    // fine.
    const struct {
        const char* text;
        // Only the start of the error after the file name has to match, so a row may leave out the
        // details that follow, as 'not valid JSON' does.
        const char* message;
    } cases[] = {
        {R"({ "parameters": [ { "name": "Joy", "type": "Boolean" } ] })",
         R"(/parameters/0/type: expected one of Float, Int, Bool or Trigger, found "Boolean")"},
        {R"({ "parameters": [ { "name": "Joy", "type": "Bool" }, { "name": "Joy", "type": "Trigger" } ] })",
         "/parameters/1/name: a second parameter named 'Joy'"},
        {R"({ "states": [ { "name": "Idle" }, { "name": "Run" }, { "name": "Idle" } ] })",
         "/states/2/name: a second state named 'Idle'"},
        {R"({ "states": [ { "name": "Idle", "length": 0 } ] })",
         "/states/0/length: expected a length above 0 seconds, found 0.0"},
        {R"({ "states": [ { "name": "Idle", "lenght": 2 } ] })", "/states/0/lenght: AnimatorState has no field 'lenght'"},
        {R"({ "states": { "name": "Idle" } })", "/states: expected an array"},
        {R"({ "states": [ )", "not valid JSON"},
        {R"({ "states": [ { "name": "Idle", "transitions": [ { "to": "Run", "exitTime": 1 } ] } ] })",
         R"(/states/0/transitions/0/to: expected a state of this controller, found "Run")"},
        {R"({ "parameters": [ { "name": "Joy", "type": "Bool" } ], "states": [ { "name": "Idle" },
              { "name": "Cheer", "transitions": [ { "to": "Idle", "conditions": [ { "parameter": "joy" } ] } ] } ] })",
         R"(/states/1/transitions/0/conditions/0/parameter: expected a parameter of this controller, found "joy")"},
        {R"({ "parameters": [ { "name": "Combo", "type": "Float" } ], "states": [ { "name": "Idle", "transitions": [
              { "to": "Idle", "conditions": [ { "parameter": "Combo", "mode": "Equals", "threshold": 1 } ] } ] } ] })",
         R"(/states/0/transitions/0/conditions/0/mode: expected Greater or Less for the Float parameter 'Combo', found "Equals")"},
        {R"({ "parameters": [ { "name": "Kick", "type": "Trigger" } ], "states": [ { "name": "Idle", "transitions": [
              { "to": "Idle", "conditions": [ { "parameter": "Kick", "mode": "IfNot" } ] } ] } ] })",
         R"(/states/0/transitions/0/conditions/0/mode: expected If for the Trigger parameter 'Kick', found "IfNot")"},
        {R"({ "states": [ { "name": "Idle", "transitions": [ { "to": "Idle" } ] } ] })",
         "/states/0/transitions/0: a transition needs conditions or an exit time"},
        {R"({ "parameters": [ { "name": "Joy", "type": "Bool" } ], "states": [ { "name": "Idle" } ],
              "anyStateTransitions": [ { "to": "Idle", "exitTime": 1,
                                         "conditions": [ { "parameter": "Joy", "mode": "If" } ] } ] })",
         "/anyStateTransitions/0: an any-state transition needs conditions and takes no exit time"},
        {R"({ "states": [ { "name": "Idle" } ], "anyStateTransitions": [ { "to": "Idle", "conditions": [
              { "parameter": "Joy", "mode": "If" } ] } ] })",
         R"(/anyStateTransitions/0/conditions/0/parameter: expected a parameter of this controller, found "Joy")"},
        {R"({ "states": [ { "name": "Idle", "events": [ { "time": 1.5, "function": "Step" } ] } ] })",
         "/states/0/events/0/time: expected a normalised time from 0 to 1, found 1.5"},
        {R"({ "states": [ { "name": "Idle", "behaviours": [ "NoSuchSMB" ] } ] })",
         R"(/states/0/behaviours/0: expected a registered state handler, found "NoSuchSMB")"},
        {R"({ "states": [ { "name": "Idle", "clip": "Swing" } ] })",
         R"(/states/0/clip: expected a clip of this controller, found "Swing")"},
        {R"({ "clips": [ { "name": "Swing", "curves": [ { "keys": [ { "time": 1 } ] } ] } ],
              "states": [ { "name": "Idle", "clip": "Swing", "length": 2 } ] })",
         "/states/0/length: no length: a state with a clip lasts as long as its clip"},
        {R"({ "clips": [ { "name": "Swing", "curves": [ { "property": "Rotation", "keys": [
              { "time": 0 }, { "time": 0.5 }, { "time": 0.25 } ] } ] } ] })",
         "/clips/0/curves/0/keys/2/time: expected a time after the previous key's (0.5 s), found 0.25"},
        {R"({ "clips": [ { "name": "Swing", "length": 1, "curves": [ { "keys": [ { "time": 0 }, { "time": 2 } ] } ] } ] })",
         "/clips/0/curves/0/keys/1/time: expected a time within the clip's length (0 to 1 s), found 2.0"},
        {R"({ "clips": [ { "name": "Swing", "curves": [ { "keys": [] } ] } ] })",
         "/clips/0/curves/0/keys: expected at least one key, found []"},
        {R"({ "clips": [ { "name": "Swing", "curves": [ { "keys": [ { "time": 0 } ] } ] } ] })",
         "/clips/0/length: expected a length above 0 seconds (or keys after 0 s), found 0.0"},
        {R"({ "clips": [ { "name": "Swing", "curves": [ { "property": "Colour", "keys": [ { "time": 1 } ] } ] } ] })",
         R"(/clips/0/curves/0/property: expected one of Position, Rotation or Scale, found "Colour")"},
        {R"({ "parameters": [ { "name": "Speed", "type": "Bool" } ], "clips": [ { "name": "Walk", "length": 1,
              "curves": [ { "keys": [ { "time": 0 } ] } ] } ], "states": [ { "name": "Move", "blend": {
              "parameter": "Speed", "motions": [ { "clip": "Walk" } ] } } ] })",
         R"(/states/0/blend/parameter: expected a Float parameter of this controller, found "Speed")"},
        {R"({ "parameters": [ { "name": "Speed" } ], "clips": [ { "name": "Walk", "length": 1,
              "curves": [ { "keys": [ { "time": 0 } ] } ] } ], "states": [ { "name": "Move", "blend": {
              "parameter": "Speed", "motions": [ { "clip": "Walk", "threshold": 1 }, { "clip": "Walk", "threshold": 1 } ] } } ] })",
         "/states/0/blend/motions/1/threshold: expected a threshold above the previous motion's (1), found 1.0"},
        {R"({ "parameters": [ { "name": "Speed" } ], "states": [ { "name": "Move", "blend": {
              "parameter": "Speed", "motions": [ { "clip": "Run" } ] } } ] })",
         R"(/states/0/blend/motions/0/clip: expected a clip of this controller, found "Run")"},
        {R"({ "clipSets": [ "Animators/NoSuchSet" ] })",
         R"(/clipSets/0: expected an asset path (no such asset), found "Animators/NoSuchSet")"},
        {R"({ "clipSets": [ "Animators/Moves" ], "clips": [ { "name": "Wave", "length": 1,
              "curves": [ { "keys": [ { "time": 0 } ] } ] } ] })",
         R"(/clipSets/0: expected a clip set without a clip named 'Wave' (the controller has one already), found "Animators/Moves")"},
    };
    // Serves the last row: this set exists and is well formed, but its clip 'Wave' clashes with
    // the one in the controller itself.
    assets.Write("Animators/Moves.json", R"({ "clips": [ { "name": "Wave", "length": 1,
                                              "curves": [ { "keys": [ { "time": 0 } ] } ] } ] })");
    int n = 0;
    for (const auto& c : cases) {
        // Loaded assets are shared by path, so each row needs a path of its own to have its text
        // read.
        const std::string name = "Bad" + std::to_string(n++);
        const auto file = assets.Write("Animators/" + name + ".json", c.text);
        assets.Write("Resources/" + name + ".json",
                     R"({ "components": [ { "type": "Animator", "runtimeAnimatorController": "Animators/)" + name +
                         R"(" } ] })");
        EXPECT_EQ(Resources::Load(name), nullptr) << c.text;
        ASSERT_FALSE(engine->DataErrors().empty());
        // The file name is part of the comparison, so an error left by an earlier row, whose file
        // is numbered differently, cannot satisfy this one.
        EXPECT_THAT(engine->DataErrors().back(), HasSubstr(file.string() + ": " + c.message));
    }
}

/// Offers one method that animation events can call.
class Cheer : public Behaviour {
public:
    // Events find methods by these names, so a method missing here could not be named by one. Both
    // are listed, though only LevelComplete can receive an event; Shout is there to be refused.
    static void Describe(TypeInfo<Cheer>& t) {
        t.Method("LevelComplete", &Cheer::LevelComplete);
        t.Method("Shout", &Cheer::Shout);
    }
    void LevelComplete() {}
    void Shout(std::string) {}
};
// The templates below name this component as a type string. Thrower is only added from code and
// has no such line.
KIKO_COMPONENT(Cheer);

// These controllers are well formed by themselves. What can be wrong is the object they are put
// on, so the check belongs to the template, and the error names the template's file and the
// Animator's place in it.
TEST_F(Animators, TemplatesRejectEventsWithoutAReceiverAndCurvesWithoutAnObject) {
    // Needs two things from its object: a component with LevelComplete and a child called 'Head'
    // for the curve to move. The rows below provide both, then leave out one at a time.
    assets.Write("Animators/Winner.json", R"({
      "clips": [ { "name": "Bow", "curves": [ { "path": "Head", "keys": [ { "time": 1 } ] } ] } ],
      "states": [ { "name": "Celbrate", "clip": "Bow", "events": [ { "time": 1, "function": "LevelComplete" } ] } ] })");
    assets.Write("Animators/Shouter.json", R"({
      "states": [ { "name": "Idle", "events": [ { "time": 0.5, "function": "Shout" } ] } ] })");
    const struct {
        // Holds the components as a comma-separated list without brackets, whereas the children
        // include theirs. The loop puts both into an object named 'Fighter', the first child of
        // the template, hence '/children/0' in the messages.
        const char* components;
        const char* children;
        const char* message;  // empty: the template is good
    } cases[] = {
        {R"({ "type": "Cheer" }, { "type": "Animator", "runtimeAnimatorController": "Animators/Winner" })",
         R"([ { "name": "Head" } ])", ""},
        {R"({ "type": "Animator", "runtimeAnimatorController": "Animators/Winner" })", R"([ { "name": "Head" } ])",
         "/children/0/components/0/runtimeAnimatorController: the event 'LevelComplete' of state 'Celbrate' "
         "(Animators/Winner) names no method callable by name without an argument on 'Fighter' (its components: "
         "Animator)"},
        {R"({ "type": "Animator", "runtimeAnimatorController": "Animators/Winner" }, { "type": "Cheer" })", "[]",
         "/children/0/components/0/runtimeAnimatorController: the curve of clip 'Bow' (Animators/Winner) moves "
         "'Head', which is not an object below 'Fighter'"},
        // A method that takes an argument cannot receive an event.
        {R"({ "type": "Animator", "runtimeAnimatorController": "Animators/Shouter" }, { "type": "Cheer" })", "[]",
         "/children/0/components/0/runtimeAnimatorController: the event 'Shout' of state 'Idle'"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "Arena" + std::to_string(n++);
        const auto file = assets.Write("Resources/" + name + ".json",
                                       std::string(R"({ "children": [ { "name": "Fighter", "components": [ )") +
                                           c.components + R"( ], "children": )" + c.children + " } ] }");
        const GameObject* prototype = Resources::Load(name);
        if (std::string_view(c.message).empty()) {
            // If the good template is refused, the latest data error is printed as the reason.
            EXPECT_NE(prototype, nullptr) << (engine->DataErrors().empty() ? "" : engine->DataErrors().back());
            continue;
        }
        EXPECT_EQ(prototype, nullptr) << c.message;
        ASSERT_FALSE(engine->DataErrors().empty());
        EXPECT_THAT(engine->DataErrors().back(), HasSubstr(file.string() + ": " + c.message));
    }
}

}  // namespace
}  // namespace kiko
