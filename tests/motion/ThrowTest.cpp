// The stone throw on the shipped minigame template: the meter's swing, the hit window, the flick
// gestures fed through the input layer, the launch on Bullet against the target, the reset after
// a miss, and the safe outcomes for an empty miss list and an unreachable target.

#include "../game/GameTest.h"

#include "motion/BallLauncher.h"
#include "motion/EnergyBarController.h"
#include "motion/ThrowControl.h"
#include "platform/engine/Random.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collision.h"

namespace kiko {
namespace {

/// Records the collisions its object hears of.
class CollisionProbe : public Behaviour {
public:
    std::vector<std::string> hits;
    // Stores the name of the other object in the contact, not that of the probe's own object.
    void OnCollisionEnter(const Collision& collision) override { hits.push_back(collision.gameObject->Name()); }
};

// Loads the throw prefab for each test and reaches its parts through the static instances of its
// three controllers. Shots are fired either by calling ShootOnTarget or by feeding touches to the
// input service, and are then observed through the stone, the launcher and the captured log.
class Throw : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed makes the draws from Random repeat from run to run.
        Random::InitState(7);
        rig = &Instantiate(Resources::Load("Throw/StoneThrow"));
        Frames(1);
        // The accessors below dereference these instances unchecked, so set-up ends here if one of
        // them is unset.
        ASSERT_TRUE(ThrowControl::instance && EnergyBarController::instance && BallLauncher::instance);
    }
    ThrowControl& Control() { return *ThrowControl::instance; }
    Slider& Meter() { return *EnergyBarController::instance->AutoFill; }
    BallLauncher& Launcher() { return *BallLauncher::instance; }
    GameObject& Stone() { return Launcher().ball->gameObject(); }
    InputState& Touches() { return engine->Service<InputState>(); }
    /// A flick-mode throw control with swipe touch on.
    void Flick() {
        Control().modeAtAwake = ThrowControl::Mode::Flick;
        Control().EnableSwipeTouchControls();
    }
    // Counts shots by the log line each one writes; rewording that message would break the gesture
    // tests.
    int Throws() { return CountStarting("EnergyBar.fillAmount = "); }
    static int CountStarting(std::string_view prefix) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.text.starts_with(prefix);
        return n;
    }

    GameObject* rig = nullptr;
};

TEST_F(Throw, TheMeterSwingsFasterInTheMiddleAndTurnsAtTheEnds) {
    EnergyBarController& bar = *EnergyBarController::instance;
    Meter().SetValue(0.1f);
    // False is the rising direction: the flag becomes true once the meter turns at the top.
    bar.increase = false;
    Frames(6);
    // Six slow steps of 0.5 / 60 add 0.05, giving 0.15. In the middle the rate is 1.5, so the same
    // six frames add 0.15 and lead from 0.4 to 0.55.
    EXPECT_NEAR(Meter().value(), 0.1f + 6 * 0.5f / 60, 1e-4f);
    Meter().SetValue(0.4f);
    Frames(6);
    EXPECT_NEAR(Meter().value(), 0.4f + 6 * 1.5f / 60, 1e-4f);
    Meter().SetValue(0.985f);
    // One slow step of about 0.0083 lifts 0.985 to 0.9933, past the turning point, so two frames
    // are enough to see the flag change.
    Frames(2);
    EXPECT_TRUE(bar.increase);  // turned above 0.99, now falling
    Frames(10);
    EXPECT_LT(Meter().value(), 0.985f);
}

struct ShotCase {
    float meter;
    bool hit;
};

class Shots : public Throw, public ::testing::WithParamInterface<ShotCase> {};

// Both ends of the window are excluded: 0.35 and 0.65 miss, while 0.36 and 0.64 hit.
TEST_P(Shots, OnlyTheOpenMiddleWindowHits) {
    Meter().SetValue(GetParam().meter);
    Control().ShootOnTarget();
    EXPECT_FLOAT_EQ(Control().EnergyFillAmount, GetParam().meter);
    const BallLauncher::targetState state = BallLauncher::TargetState;
    if (GetParam().hit) {
        EXPECT_EQ(state, BallLauncher::targetState::TargetDump1);
    } else {
        // Any of the six misses will do. The range check needs TargetMiss1 to TargetMiss6 to stay
        // consecutive in the enum.
        EXPECT_GE(static_cast<int>(state), static_cast<int>(BallLauncher::targetState::TargetMiss1));
        EXPECT_LE(static_cast<int>(state), static_cast<int>(BallLauncher::targetState::TargetMiss6));
    }
    EXPECT_TRUE(Log::Contains("EnergyBar.fillAmount = "));
}

INSTANTIATE_TEST_SUITE_P(Meter, Shots,
                         ::testing::Values(ShotCase{0.35f, false}, ShotCase{0.65f, false}, ShotCase{0.36f, true},
                                           ShotCase{0.5f, true}, ShotCase{0.64f, true}, ShotCase{0, false},
                                           ShotCase{1, false}));

TEST_F(Throw, AHitFliesOnAnArcOntoTheBirdUnderBulletsGravity) {
    CollisionProbe& probe = Launcher().DumpTarget1->Owner().AddComponent<CollisionProbe>();
    Meter().SetValue(0.5f);
    Control().ShootOnTarget();
    EXPECT_TRUE(Launcher().PlayerAnimator->GetCurrentAnimatorStateInfo().IsName("Throw"));
    // The stone must still be hidden 0.7 s after the shot and be out by 0.8 s, which leaves the
    // throw animation time to reach the release.
    Seconds(0.7);
    EXPECT_FALSE(Stone().ActiveSelf());
    Seconds(0.1);
    ASSERT_TRUE(Stone().ActiveSelf());
    EXPECT_TRUE(Log::Contains("New Target == TargetDump1"));
    EXPECT_TRUE(Log::Contains("New Height == 4"));
    const float start = Launcher().StoneStartPoisiton->Position().y;
    float apex = start;
    // Stops at the first contact and gives up after 180 frames, or 3 s. The apex is sampled once
    // per frame, hence the loose tolerance on the height below.
    for (int i = 0; i < 180 && probe.hits.empty(); ++i) {
        Frames(1);
        apex = std::max(apex, Stone().transform.Position().y);
    }
    ASSERT_EQ(probe.hits, std::vector<std::string>{"Stone"});
    EXPECT_NEAR(apex - start, 4.0f, 0.15f);
}

TEST_F(Throw, AMissGoesToItsOwnListAndTheStoneComesBack3SecondsAfterTheThrow) {
    const Vector3 start = Launcher().StoneStartPoisiton->LocalPosition();
    Meter().SetValue(0.9f);
    Control().ShootOnTarget();
    Seconds(1);
    ASSERT_TRUE(Stone().ActiveSelf());
    const auto state = BallLauncher::TargetState;
    // Ordered like the enum values, so the state's distance from TargetMiss1 is the index:
    // TargetMiss3 gives 2 and so targetMiss3.
    const auto& lists = std::vector<std::vector<Ref<Transform>>*>{
        &Launcher().targetMiss1, &Launcher().targetMiss2, &Launcher().targetMiss3,
        &Launcher().targetMiss4, &Launcher().targetMiss5, &Launcher().targetMiss6};
    const auto& own = *lists[static_cast<std::size_t>(state) - static_cast<std::size_t>(BallLauncher::targetState::TargetMiss1)];
    EXPECT_NE(std::find(own.begin(), own.end(), Launcher().TargetLocked), own.end());
    EXPECT_NE(glm::distance(Stone().transform.LocalPosition(), start), 0.0f);
    // Brings the time since the shot to 2.95 s, just before the reset; the next 0.1 s crosses the
    // 3 s mark.
    Seconds(1.95);
    EXPECT_TRUE(Stone().ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(Stone().ActiveSelf());
    // With gravity off and the exact start position restored, the next throw begins from the same
    // state as the first.
    EXPECT_FALSE(Launcher().ball->useGravity());
    EXPECT_EQ(Stone().transform.LocalPosition(), start);
    EXPECT_TRUE(Launcher().Hud->ActiveSelf());
}

TEST_F(Throw, AnEmptyMissListThrowsNothing) {
    // All six are emptied because the test does not choose which kind of miss is drawn.
    for (auto* list : {&Launcher().targetMiss1, &Launcher().targetMiss2, &Launcher().targetMiss3,
                       &Launcher().targetMiss4, &Launcher().targetMiss5, &Launcher().targetMiss6})
        list->clear();
    Meter().SetValue(0.1f);
    Control().ShootOnTarget();
    Seconds(1);
    EXPECT_FALSE(Stone().ActiveSelf());
    EXPECT_TRUE(Log::Contains("no miss point for TargetMiss"));
    // At 3.1 s the HUD is back although no stone flew, so the reset must not depend on a launch.
    Seconds(2.1);
    EXPECT_TRUE(Launcher().Hud->ActiveSelf());
}

TEST_F(Throw, ATargetAboveTheApexHasNoArc) {
    // Set by hand, as no shot has chosen a target for the calculation.
    Launcher().TargetLocked = Launcher().DumpTarget1;
    // 5 m up is beyond the arc's 4 m apex, so the result is a zero velocity and a log line instead
    // of the root of a negative number.
    Launcher().DumpTarget1->SetPosition(Launcher().ball->transform().Position() + Vector3(0, 5, 6));
    const BallLauncher::LaunchData data = Launcher().CalculateLaunchData();
    EXPECT_EQ(data.initialVelocity, Vector3(0, 0, 0));
    EXPECT_TRUE(Log::Contains("no arc of 4 m reaches"));

    Launcher().DumpTarget1->SetPosition(Launcher().ball->transform().Position() + Vector3(0, 0, 8));
    const BallLauncher::LaunchData level = Launcher().CalculateLaunchData();
    // Rising 4 m takes √(2 × 9.81 × 4) ≈ 8.86 m/s. A level target is reached after going up and
    // down again, 2 × 8.86 / 9.81 ≈ 1.81 s, so 8 m needs about 4.43 m/s forward.
    const float up = std::sqrt(2 * 9.81f * 4);
    EXPECT_NEAR(level.initialVelocity.y, up, 1e-4f);
    EXPECT_NEAR(level.timeToTarget, 2 * up / 9.81f, 1e-4f);
    EXPECT_NEAR(level.initialVelocity.z * level.timeToTarget, 8, 1e-4f);
}

TEST_F(Throw, WithSwipeTouchOffNoGestureStarts) {
    // Sets the mode without enabling swipe touch. The same long drag made after Flick() would
    // fire.
    Control().modeAtAwake = ThrowControl::Mode::Flick;
    Touches().TouchDown(0, {960, 100});
    Frames(1);
    Touches().TouchMove(0, {960, 1000});
    Frames(1);
    Touches().TouchUp(0, {960, 1000});
    Frames(2);
    EXPECT_FALSE(Control().isTouchForFlick);
    EXPECT_EQ(Throws(), 0);
}

TEST_F(Throw, StartingAFullPathGestureZeroesTheMeter) {
    Flick();
    Meter().SetValue(0.8f);
    Touches().TouchDown(0, {960, 100});
    Frames(1);
    EXPECT_LE(Meter().value(), 0.01f);  // zeroed, then at most one frame of swing
    EXPECT_TRUE(Control().isTouchForFlick);
    EXPECT_EQ(Throws(), 0);
}

TEST_F(Throw, DraggingUpFillsTheMeterAndLiftingFires) {
    Flick();
    Touches().TouchDown(0, {960, 100});
    Frames(1);
    // 0.52 × 300 / 1080 ≈ 0.144 of scaled height: the meter reads 5 × that.
    Touches().TouchMove(0, {960, 400});
    Frames(2);
    // Follows the finger's travel from where it went down, 300 px, and not its height of 400; the
    // result is about 0.72.
    EXPECT_NEAR(Meter().value(), 5 * 0.52f * 300 / 1080, 0.03f);
    EXPECT_EQ(Throws(), 0);
    Touches().TouchUp(0, {960, 400});
    Frames(1);
    EXPECT_EQ(Throws(), 1);
    Frames(5);
    EXPECT_EQ(Throws(), 1);  // once per touch
}

struct FlickCase {
    const char* name;
    float moveToY;  // where the finger goes after the touch began
    double hold;    // seconds held there
    bool fires;     // while the finger is still down
};

class Flicks : public Throw, public ::testing::WithParamInterface<FlickCase> {};

// The band is judged by the finger's height on the screen: 0.52 × 900 / 1080 ≈ 0.433 stays under
// 0.45, while 940 gives 0.453. The 840 px travelled in the second case would only make 0.404.
TEST_P(Flicks, FiresAboveTheBandOrAfterTheTimeThreshold) {
    Flick();
    Control().timeThreshold = 1;
    Touches().TouchDown(0, {960, 100});
    Frames(1);
    Touches().TouchMove(0, {960, GetParam().moveToY});
    Seconds(GetParam().hold);
    EXPECT_EQ(Throws(), GetParam().fires ? 1 : 0);
    // A gesture that fired must also have ended, though the finger is still down; for the others
    // this check says nothing.
    EXPECT_FALSE(Control().isTouchForFlick && GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Gestures, Flicks,
                         ::testing::Values(FlickCase{"below the band, in time", 900, 0.5, false},
                                           FlickCase{"above 0.45 of scaled height", 940, 0.05, true},
                                           FlickCase{"held past the threshold", 300, 1.1, true}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces, commas and dots are removed. The cast matters
                             // because isalnum is undefined for negative char values.
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

}  // namespace
}  // namespace kiko
