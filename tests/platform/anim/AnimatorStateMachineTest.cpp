// Animator state machines: transitions on each kind of condition and on exit times, triggers
// consumed by the transition that takes them, state handlers' enter, update and exit around
// transitions and plays, any-state transitions, animation events once per cycle, callbacks that
// destroy the animator, and the timeline's trigger track taking a transition.

#include "platform/anim/Animator.h"
#include "platform/anim/Timeline.h"

#include "TestEngine.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kiko {
namespace {

using ::testing::ElementsAre;

/// What the handlers and event receivers saw, in order.
std::vector<std::string> g_notes;
/// Set by a test: destroys the animator's object from the named callback ("enter", "update").
std::string g_destroyIn;

/// The name of the state `info` describes, among the states the tests use.
std::string StateName(const AnimatorStateInfo& info) {
    for (const char* name : {"Idle", "Kick", "Hit", "Spin", "Celbrate", "Joy"})
        if (info.IsName(name)) return name;
    return "?";
}

/// Notes each callback with the state's name; checks that it always serves the same animator.
class RecorderSMB final : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) override {
        Note(animator, "enter " + StateName(info));
    }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) override {
        Note(animator, "update " + StateName(info));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int) override {
        Note(animator, fmt::format("exit {} at {}", StateName(info), std::lround(info.normalizedTime * 100)));
    }

private:
    void Note(Animator& animator, std::string what) {
        if (m_animator && m_animator != &animator) what += " (shared with another animator)";
        m_animator = &animator;
        const bool destroy = what.starts_with(g_destroyIn + " ") && !g_destroyIn.empty();
        // Consecutive updates of one state read as one line.
        if (g_notes.empty() || g_notes.back() != what) g_notes.push_back(std::move(what));
        if (destroy) DestroyImmediate(&animator.gameObject());
    }
    Animator* m_animator = nullptr;
};
KIKO_STATE_MACHINE_BEHAVIOUR(RecorderSMB);

/// Receives the events: notes them with the game time in hundredths of a second.
class Receiver : public Behaviour {
public:
    static void Describe(TypeInfo<Receiver>& t) {
        t.Method("Ping", &Receiver::Ping);
        t.Method("Pong", &Receiver::Pong);
        t.Method("Vanish", &Receiver::Vanish);
    }
    void Ping() { Note("Ping"); }
    void Pong() { Note("Pong"); }
    void Vanish() {
        Note("Vanish");
        DestroyImmediate(&gameObject());
    }

private:
    void Note(const char* what) {
        g_notes.push_back(fmt::format("{} {} @{}", gameObject().Name(), what, std::lround(Time::time() * 100)));
    }
};
KIKO_COMPONENT(Receiver);

/// A second receiver type with one of the same methods.
class Echo : public Behaviour {
public:
    static void Describe(TypeInfo<Echo>& t) { t.Method("Ping", &Echo::Ping); }
    void Ping() { g_notes.push_back("Echo Ping"); }
};
KIKO_COMPONENT(Echo);

// A fighter: Idle loops; a "Kick" trigger kicks, the kick returns to Idle at its end; "Hit" is
// played from code; "Attack" with a low "Combo" or the third "Round" also kick.
constexpr const char* kFighter = R"({
  "parameters": [
    { "name": "Attack", "type": "Bool" },
    { "name": "Combo", "type": "Float" },
    { "name": "Round", "type": "Int" },
    { "name": "Kick", "type": "Trigger" } ],
  "states": [
    { "name": "Idle", "length": 1, "loop": true, "behaviours": [ "RecorderSMB" ],
      "transitions": [
        { "to": "Kick", "conditions": [ { "parameter": "Kick", "mode": "If" } ] },
        { "to": "Kick", "conditions": [ { "parameter": "Attack", "mode": "If" },
                                        { "parameter": "Combo", "mode": "Less", "threshold": 0.3 } ] },
        { "to": "Kick", "conditions": [ { "parameter": "Round", "mode": "Equals", "threshold": 3 } ] } ] },
    { "name": "Kick", "length": 0.125, "behaviours": [ "RecorderSMB" ],
      "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
    { "name": "Hit", "length": 0.5, "behaviours": [ "RecorderSMB" ] } ]
})";

class AnimatorStateMachines : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_notes.clear();
        g_destroyIn.clear();
        assets.Write("Animators/Fighter.json", kFighter);
    }

    static Animator& MakeAnimator(const std::string& controller, const char* name = "Fighter") {
        auto& animator = GameObject::Create(name).AddComponent<Animator>();
        animator.runtimeAnimatorController = Asset<AnimatorController>::Load(controller);
        return animator;
    }
    static bool In(const Animator& animator, const char* state) {
        return animator.GetCurrentAnimatorStateInfo().IsName(state);
    }
    /// A controller of two states, From (looping, 1 s) and To, with one transition from From.
    std::string TwoStates(const std::string& name, const std::string& parameters, const std::string& transition) {
        assets.Write("Animators/" + name + ".json", R"({ "parameters": [ )" + parameters + R"( ],
            "states": [ { "name": "From", "loop": true, "transitions": [ )" + transition + R"( ] },
                        { "name": "To" } ] })");
        return "Animators/" + name;
    }
};

TEST_F(AnimatorStateMachines, EachConditionTakesItsTransitionOnlyWhenItHolds) {
    const std::string parameters = R"({ "name": "B", "type": "Bool" }, { "name": "F", "type": "Float" },
                                      { "name": "I", "type": "Int" }, { "name": "T", "type": "Trigger" })";
    const struct {
        const char* condition;
        std::function<void(Animator&)> set;
        bool taken;
    } cases[] = {
        {R"({ "parameter": "B", "mode": "If" })", [](Animator& a) { a.SetBool("B", true); }, true},
        {R"({ "parameter": "B", "mode": "If" })", [](Animator&) {}, false},
        {R"({ "parameter": "B", "mode": "IfNot" })", [](Animator&) {}, true},
        {R"({ "parameter": "B", "mode": "IfNot" })", [](Animator& a) { a.SetBool("B", true); }, false},
        {R"({ "parameter": "F", "mode": "Greater", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("F", 0.51f); }, true},
        {R"({ "parameter": "F", "mode": "Greater", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {R"({ "parameter": "F", "mode": "Less", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("F", 0.49f); }, true},
        {R"({ "parameter": "F", "mode": "Less", "threshold": 0.5 })", [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {R"({ "parameter": "I", "mode": "Equals", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 2); }, true},
        {R"({ "parameter": "I", "mode": "Equals", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 3); }, false},
        {R"({ "parameter": "I", "mode": "NotEqual", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 3); }, true},
        {R"({ "parameter": "I", "mode": "NotEqual", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 2); }, false},
        {R"({ "parameter": "I", "mode": "Greater", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 3); }, true},
        {R"({ "parameter": "I", "mode": "Greater", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 2); }, false},
        {R"({ "parameter": "I", "mode": "Less", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 1); }, true},
        {R"({ "parameter": "I", "mode": "Less", "threshold": 2 })", [](Animator& a) { a.SetInteger("I", 2); }, false},
        {R"({ "parameter": "T", "mode": "If" })", [](Animator& a) { a.SetTrigger("T"); }, true},
        {R"({ "parameter": "T", "mode": "If" })", [](Animator&) {}, false},
        // All conditions of a transition must hold.
        {R"({ "parameter": "B", "mode": "If" }, { "parameter": "I", "mode": "Greater", "threshold": 0 })",
         [](Animator& a) { a.SetBool("B", true); }, false},
        {R"({ "parameter": "B", "mode": "If" }, { "parameter": "I", "mode": "Greater", "threshold": 0 })",
         [](Animator& a) {
             a.SetBool("B", true);
             a.SetInteger("I", 1);
         },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + (c.taken ? " taken" : " not taken"));
        Animator& animator = MakeAnimator(
            TwoStates("Case" + std::to_string(n++), parameters, std::string(R"({ "to": "To", "conditions": [ )") +
                                                                    c.condition + " ] }"));
        c.set(animator);
        Frames(1);
        EXPECT_EQ(In(animator, "To"), c.taken);
        EXPECT_EQ(In(animator, "From"), !c.taken);
    }
}

TEST_F(AnimatorStateMachines, AnExitTimeIsTakenInTheStepThatReachesItOncePerCycle) {
    // Without conditions: the kick (0.125 s) is over in the step that passes normalised time 1.
    Animator& fighter = MakeAnimator("Animators/Fighter");
    fighter.Play("Kick");
    Frames(7);  // 0.117 s
    EXPECT_TRUE(In(fighter, "Kick"));
    Frames(1);
    EXPECT_TRUE(In(fighter, "Idle"));
    EXPECT_EQ(fighter.GetCurrentAnimatorStateInfo().normalizedTime, 0) << "the destination starts at time 0";

    // With a condition, on a looping state: the condition must hold when the step passes 0.25,
    // 1.25, 2.25, ...; a big step passes it too.
    Animator& looping = MakeAnimator(TwoStates("Exit", R"({ "name": "Go", "type": "Bool" })",
                                               R"({ "to": "To", "exitTime": 0.25, "conditions": [
                                                    { "parameter": "Go", "mode": "If" } ] })"));
    Seconds(0.5);
    looping.SetBool("Go", true);
    Seconds(0.7);  // normalised 1.2
    EXPECT_TRUE(In(looping, "From")) << "0.25 passed before Go was set";
    Frames(6);  // 1.3
    EXPECT_TRUE(In(looping, "To"));

    Animator& stepped = MakeAnimator("Animators/Exit");
    stepped.SetBool("Go", true);
    Frames(1);
    engine->Frame(0.3);  // one step from 1/60 to ~0.32
    EXPECT_TRUE(In(stepped, "To"));
}

TEST_F(AnimatorStateMachines, AnAnyStateTransitionLeadsFromEveryOtherStateBeforeTheirOwn) {
    assets.Write("Animators/Cheer.json", R"({
      "parameters": [ { "name": "Joy", "type": "Bool" }, { "name": "Go", "type": "Bool" } ],
      "anyStateTransitions": [ { "to": "Joy", "conditions": [ { "parameter": "Joy", "mode": "If" } ] } ],
      "states": [
        { "name": "Walk", "loop": true, "transitions": [
            { "to": "Run", "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
        { "name": "Run", "loop": true },
        { "name": "Joy", "length": 0.5, "behaviours": [ "RecorderSMB" ],
          "transitions": [ { "to": "Walk", "exitTime": 1 } ] } ] })");
    for (const char* from : {"Walk", "Run"}) {
        SCOPED_TRACE(from);
        g_notes.clear();
        Animator& heroine = MakeAnimator("Animators/Cheer");
        heroine.Play(from);
        heroine.SetBool("Go", true);  // the state's own transition loses to the any-state one
        heroine.SetBool("Joy", true);
        Frames(1);
        EXPECT_TRUE(In(heroine, "Joy"));
        Seconds(0.25);
        EXPECT_TRUE(In(heroine, "Joy")) << "not re-entered while it plays";
        heroine.SetBool("Go", false);
        heroine.SetBool("Joy", false);
        Seconds(0.3);
        EXPECT_TRUE(In(heroine, "Walk"));
        EXPECT_EQ(std::count(g_notes.begin(), g_notes.end(), "enter Joy"), 1);
    }
}

TEST_F(AnimatorStateMachines, ATriggerIsConsumedByTheTransitionThatTakesIt) {
    Animator& fighter = MakeAnimator("Animators/Fighter");
    Frames(1);
    fighter.SetTrigger("Kick");
    fighter.SetTrigger("Kick");  // set twice: still one kick
    Frames(1);
    EXPECT_TRUE(In(fighter, "Kick"));
    EXPECT_FALSE(fighter.IsTriggerSet("Kick"));
    Seconds(0.5);
    EXPECT_TRUE(In(fighter, "Idle"));

    // Set while kicking, where no transition tests it: it waits for Idle, then kicks once more.
    fighter.Play("Kick");
    Frames(1);
    fighter.SetTrigger("Kick");
    Frames(1);
    EXPECT_TRUE(fighter.IsTriggerSet("Kick"));
    Seconds(0.2);
    EXPECT_FALSE(fighter.IsTriggerSet("Kick"));
    Seconds(0.5);
    EXPECT_TRUE(In(fighter, "Idle"));
    EXPECT_EQ(std::count(g_notes.begin(), g_notes.end(), "enter Kick"), 3);
}

TEST_F(AnimatorStateMachines, HandlersHearEnterUpdateAndExitAroundTransitionsAndPlays) {
    Animator& fighter = MakeAnimator("Animators/Fighter");
    Animator& other = MakeAnimator("Animators/Fighter", "Other");
    other.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(g_notes, ElementsAre("enter Idle")) << "the default state is entered in the first step";
    Frames(2);
    fighter.SetBool("Attack", true);  // with Combo 0 < 0.3
    Frames(1);
    fighter.SetBool("Attack", false);
    Frames(10);
    EXPECT_THAT(g_notes, ElementsAre("enter Idle", "update Idle", "exit Idle at 7", "enter Kick", "update Kick",
                                     "exit Kick at 107", "enter Idle", "update Idle"));

    // A state played in Update is entered in that frame's animation phase; playing twice before
    // it is entered exits the state the handlers knew, at the time it was left.
    g_notes.clear();
    fighter.Play("Kick");
    fighter.Play("Hit");
    EXPECT_TRUE(In(fighter, "Hit"));
    Frames(2);
    fighter.Play("Hit");  // playing the current state enters it again
    Frames(1);
    EXPECT_THAT(g_notes, ElementsAre("exit Idle at 3", "enter Hit", "update Hit", "exit Hit at 7", "enter Hit"));

    // Another animator of the same controller has handlers of its own.
    g_notes.clear();
    other.SetEnabled(true);
    Frames(2);
    EXPECT_THAT(g_notes, ElementsAre("update Hit", "enter Idle", "update Hit", "update Idle"));
}

TEST_F(AnimatorStateMachines, EventsFireOncePerCycleAtTheirTimeOnEveryComponentThatHasTheMethod) {
    assets.Write("Animators/Spinner.json", R"({ "states": [
        { "name": "Spin", "length": 1, "loop": true,
          "events": [ { "time": 0.76, "function": "Pong" }, { "time": 0.26, "function": "Ping" } ] },
        { "name": "Celbrate", "length": 0.54, "events": [ { "time": 1, "function": "Pong" } ] },
        { "name": "Quick", "length": 0.1, "loop": true, "events": [ { "time": 0.5, "function": "Pong" } ] } ] })");
    Animator& spinner = MakeAnimator("Animators/Spinner", "Spinner");
    spinner.gameObject().AddComponent<Receiver>();
    spinner.gameObject().AddComponent<Echo>();
    Seconds(2);
    EXPECT_THAT(g_notes, ElementsAre("Spinner Ping @27", "Echo Ping", "Spinner Pong @77", "Spinner Ping @127",
                                     "Echo Ping", "Spinner Pong @177"));

    // A state that does not loop fires its event once, though its time keeps growing.
    g_notes.clear();
    spinner.Play("Celbrate");
    Seconds(3);
    EXPECT_THAT(g_notes, ElementsAre("Spinner Pong @255"));

    // Frames longer than a cycle fire the event of every cycle they pass, in order.
    g_notes.clear();
    spinner.Play("Quick");
    engine->Frame(1.0 / 3);  // 3.33 cycles: 0.5, 1.5, 2.5
    EXPECT_EQ(g_notes.size(), 3u);
    engine->Frame(1.0 / 3);  // to 6.67: 3.5, 4.5, 5.5, 6.5
    EXPECT_EQ(g_notes.size(), 7u);
    for (const LogEntry& e : Log::Captured()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
}

TEST_F(AnimatorStateMachines, CallbacksThatDestroyTheAnimatorEndItsStep) {
    assets.Write("Animators/Vanishing.json", R"({ "states": [
        { "name": "Idle", "loop": true, "behaviours": [ "RecorderSMB" ],
          "events": [ { "time": 0.5, "function": "Vanish" } ] } ] })");
    for (const char* in : {"enter", "update", "event"}) {
        SCOPED_TRACE(in);
        g_notes.clear();
        g_destroyIn = in;
        Animator& animator = MakeAnimator("Animators/Vanishing", "Vanishing");
        animator.gameObject().AddComponent<Receiver>();
        const Ref<GameObject> object(animator.gameObject());
        Seconds(1);
        EXPECT_FALSE(object);
        EXPECT_EQ(g_notes.back().substr(0, g_notes.back().find(' ')), g_destroyIn == "event" ? "Vanishing" : in);
    }
}

TEST_F(AnimatorStateMachines, TheTimelinesTriggerTrackTakesTheTransitionOfTheNextStep) {
    assets.Write("Resources/KickCutscene.json", R"({
      "components": [ { "type": "Timeline", "length": 1,
                        "tracks": [ { "time": 0.5, "animator": "Fighter", "trigger": "Kick" } ] } ],
      "children": [ { "name": "Fighter", "components": [
                        { "type": "Animator", "runtimeAnimatorController": "Animators/Fighter" } ] } ] })");
    GameObject& cutscene = Instantiate(Resources::Load("KickCutscene"));
    Animator& fighter = *cutscene.transform.Find("Fighter")->Owner().GetComponent<Animator>();
    Frames(30);  // game time 0.5: the track acted after the animators stepped
    EXPECT_TRUE(fighter.IsTriggerSet("Kick"));
    EXPECT_TRUE(In(fighter, "Idle"));
    Frames(1);
    EXPECT_TRUE(In(fighter, "Kick"));
    EXPECT_FALSE(fighter.IsTriggerSet("Kick"));
    EXPECT_EQ(g_notes.back(), "enter Kick");
}

}  // namespace
}  // namespace kiko
