// Timed routines and delayed calls: clocks, stopping rules and ordering.

#include "TestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kiko {
namespace {

using ::testing::ElementsAre;

// Its routines write to log in the order they run, so a test can compare the whole sequence. The
// delayed Tick adds to calls instead.
class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    int calls = 0;

    // Invoke and InvokeRepeating find methods by these names. Say is registered although it takes
    // an argument, so that a test can see its delayed call refused.
    static void Describe(TypeInfo<Waiter>& t) {
        t.Method("Tick", &Waiter::Tick);
        t.Method("Say", &Waiter::Say);
    }
    void Tick() { ++calls; }
    void Say(std::string text) { log.push_back(std::move(text)); }

    // Logs before its first wait, so begin shows that a start really ran the body.
    Routine GameSeconds(double s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("game");
    }
    Routine RealSeconds(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    Routine UnscaledSeconds(double s) {
        co_await WaitForSecondsUnscaled(s);
        log.push_back("unscaled");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine Inner() {
        log.push_back("inner begin");
        co_await WaitForSeconds(0.5);
        log.push_back("inner end");
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer end");
    }
    // The routine keeps the pointer and reads through it at each check, so the flag must outlive
    // the wait.
    Routine Until(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        log.push_back("until");
    }
    Routine Physics() {
        co_await NextPhysicsStep();
        log.push_back("step " + std::to_string(engine().GetClock().physicsSteps));
    }
    // Waits a frame first, so the exception comes up in a frame update and not inside
    // StartRoutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

private:
    static Engine& engine() { return Engine::Current(); }
};

class Routines : public test::EngineTest {
protected:
    Waiter& Make() { return GameObject::Create("w").AddComponent<Waiter>(); }
};

TEST_F(Routines, BodyRunsUpToItsFirstWaitAtOnce) {
    Waiter& w = Make();
    w.StartRoutine(w.GameSeconds(1));
    EXPECT_THAT(w.log, ElementsAre("begin"));
}

TEST_F(Routines, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeWaitsRunOn) {
    Waiter& w = Make();
    w.StartRoutine(w.GameSeconds(1));
    w.StartRoutine(w.RealSeconds(1));
    // Two real seconds pass with game time at a standstill: the real wait ends, while the game
    // wait keeps its full second to run once the scale is 1 again.
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_THAT(w.log, ElementsAre("begin", "real"));
    Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "real", "game"));
}

TEST_F(Routines, StopsHoldGameTimeUntilTheLastIsReleasedAndKeepTheSlowMotionPace) {
    Waiter& w = Make();
    // While a stop is held, two seconds pass and only the real wait of 1.5 ends; the unscaled one
    // stands still too. With both stops gone, one second completes the unscaled wait but gives
    // just 0.5 s of game time at scale 0.5, so the game wait ends a second later.
    Time::SetTimeScale(0.5f);
    w.StartRoutine(w.GameSeconds(1));
    w.StartRoutine(w.UnscaledSeconds(1));
    w.StartRoutine(w.RealSeconds(1.5));
    GameTimeStop menu;
    menu.Take();
    menu.Take();  // a second take of the same stop counts once
    {
        GameTimeStop dialog;
        dialog.Take();
        EXPECT_EQ(engine->TimeStops(), 2);
        Time::SetTimeScale(0.5f);  // a pace set meanwhile waits for the stops to end
        // menu was taken twice, yet one Release ends it; dialog alone now holds the scale at 0.
        menu.Release();
        EXPECT_EQ(Time::timeScale(), 0);
        Seconds(2);
        EXPECT_THAT(w.log, ElementsAre("begin", "real")) << "game time and its countdowns stood still";
    }  // the dialog's owner went: its stop goes with it
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Seconds(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "real", "unscaled")) << "slow motion stretches game time only";
    Seconds(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "real", "unscaled", "game"));
}

TEST_F(Routines, AWaitEndsInTheFirstFrameAtOrPastItsDueTime) {
    Waiter& w = Make();
    w.StartRoutine(w.GameSeconds(1));
    // At 60 frames a second, 59 frames make about 0.983 s, short of the 1 s due.
    Frames(59);
    EXPECT_THAT(w.log, ElementsAre("begin"));
    Frames(1);  // frame 60: game time is 1.0
    EXPECT_THAT(w.log, ElementsAre("begin", "game"));
}

TEST_F(Routines, AZeroSecondWaitResumesInTheNextFrame) {
    Waiter& w = Make();
    w.StartRoutine(w.GameSeconds(0));
    EXPECT_THAT(w.log, ElementsAre("begin"));
    Frames(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "game"));
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    Waiter& w = Make();
    w.StartRoutine(w.Frames(3));
    // The routine resumes in frames 1 to 3; the fourth frame finds it finished and adds nothing.
    Frames(4);
    EXPECT_THAT(w.log, ElementsAre("frame 1", "frame 2", "frame 3"));
}

TEST_F(Routines, NestedRoutinesRunToTheirEndBeforeTheOuterGoesOn) {
    Waiter& w = Make();
    w.StartRoutine(w.Outer());
    EXPECT_THAT(w.log, ElementsAre("inner begin"));
    Seconds(0.5);
    EXPECT_THAT(w.log, ElementsAre("inner begin", "inner end", "outer end"));
}

TEST_F(Routines, WaitUntilChecksEveryFrameAndPhysicsWaitsStopAtTimeScaleZero) {
    Waiter& w = Make();
    bool flag = false;
    w.StartRoutine(w.Until(&flag));
    Time::SetTimeScale(0);
    w.StartRoutine(w.Physics());
    // Five frames at scale 0 find the flag false and run no physics step, so neither routine logs.
    Frames(5);
    EXPECT_TRUE(w.log.empty());
    flag = true;
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_THAT(w.log, ElementsAre("until", "step 1"));  // the first physics step comes in frame 2
}

TEST_F(Routines, StopOnDeactivationButNotOnDisabling) {
    Waiter& w = Make();
    w.StartRoutine(w.GameSeconds(1));
    w.SetEnabled(false);
    Seconds(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "game"));

    w.SetEnabled(true);
    w.StartRoutine(w.GameSeconds(1));
    // Going inactive ends the routine for good. Activating the object again doesn't resume it, so
    // the second begin has no game after it.
    w.gameObject().SetActive(false);
    w.gameObject().SetActive(true);
    Seconds(2);
    EXPECT_THAT(w.log, ElementsAre("begin", "game", "begin"));
}

TEST_F(Routines, StartOnAnInactiveObjectIsRefusedAndStopRoutineStopsOne) {
    Waiter& w = Make();
    w.gameObject().SetActive(false);
    // A refused start doesn't run the body, so the one begin in the log comes from the later
    // start.
    EXPECT_FALSE(w.StartRoutine(w.GameSeconds(1)));
    EXPECT_TRUE(Log::Contains("inactive"));
    w.gameObject().SetActive(true);
    RoutineHandle first = w.StartRoutine(w.GameSeconds(1));
    w.StartRoutine(w.RealSeconds(1));
    w.StopRoutine(first);
    Seconds(1);
    EXPECT_THAT(w.log, ElementsAre("begin", "real"));
}

TEST_F(Routines, AnExceptionEndsTheRoutineWithAnErrorLine) {
    Waiter& w = Make();
    w.StartRoutine(w.Throws());
    Frames(3);
    EXPECT_TRUE(Log::Contains("Exception: boom"));
}

TEST_F(Routines, DelayedCallsSurviveDeactivationAndEndWithTheComponent) {
    Waiter& w = Make();
    w.Invoke("Tick", 0.5);
    w.InvokeRepeating("Tick", 1, 1);
    // Unlike routines, delayed calls go on while the object is inactive, and the repeating one
    // stays scheduled until CancelInvoke.
    w.gameObject().SetActive(false);
    Seconds(3);
    EXPECT_EQ(w.calls, 4);  // 0.5; 1, 2, 3
    EXPECT_TRUE(w.IsInvoking("Tick"));
    w.CancelInvoke("Tick");
    EXPECT_FALSE(w.IsInvoking());

    Waiter& other = Make();
    other.Invoke("Tick", 1);
    Ref<Waiter> ref(&other);
    // The object goes with a call still due in 1 s. Two seconds carry the clock past that time,
    // and the reference then reads as empty.
    Destroy(&other.gameObject());
    Seconds(2);
    EXPECT_FALSE(ref);
}

TEST_F(Routines, AZeroDelayCallRunsInTheNextFrameAndUnknownNamesAreErrors) {
    Waiter& w = Make();
    w.Invoke("Tick", 0);
    EXPECT_EQ(w.calls, 0);
    Frames(1);
    EXPECT_EQ(w.calls, 1);
    w.Invoke("Missing", 0);
    w.Invoke("Say", 0);  // takes an argument: not callable by delay
    EXPECT_TRUE(Log::Contains("Trying to Invoke method: Waiter.Missing couldn't be called."));
    EXPECT_TRUE(Log::Contains("Trying to Invoke method: Waiter.Say couldn't be called."));
}

}  // namespace
}  // namespace kiko
