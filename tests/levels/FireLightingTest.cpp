// The fire level's staged minigame, played through the input layer where the player drags: the
// rubbing that a finger held still freezes, the skewer window's bounds and the miss's pause,
// drags that the skewering ignores, and the closing cutscene started once.

#include "LevelTest.h"

#include "levels/Level14LiteFIreControler.h"
#include "levels/level14.h"
#include "platform/input/InputState.h"

namespace kiko {
namespace {

using States = level14::States;

// Drives the fire minigame by sending touches to the input service and stepping frames, then reads
// the controller's gauges, objects and state. The helpers build on one another and must run in
// order: ToTheFire() opens the minigame, LightTheFire() needs its LitFire state, and Skewer()
// needs the PutFoodOnStick state that LightTheFire() leaves. Each stage ends in an ad break, which
// the helpers wait out with 2.2 s. Helpers that use ASSERT_* return void, since a failed ASSERT_*
// is a plain return.
class FireLighting : public test::LevelTest {
protected:
    static constexpr Vector2 kRubbingArea{960, 420};

    /// Plays the fire level to the staged minigame, past the ad break at home.
    void ToTheFire() {
        Play(5);
        SkipOpening();
        Enter(InLevel("Destinations/Home/Trigger"));
        ASSERT_FALSE(InPlay());
        ASSERT_FALSE(GamePlayManager::Instance->Hud->ActiveSelf());
        Seconds(2.2);
        ASSERT_TRUE(Fire().gameObject().ActiveSelf());
    }
    static Level14LiteFIreControler& Fire() { return *InLevel("LitFireController").GetComponent<Level14LiteFIreControler>(); }
    static States State() { return level14::Instance->CurrentState; }
    InputState& Touch() { return engine->Service<InputState>(); }
    /// Moves finger 0 back and forth by a few pixels for `frames` frames.
    void Rub(int frames) {
        // The finger alternates between x 940 and 980, so each frame brings a real movement.
        // Frames stepped without a TouchMove are what the tests use as a finger held still.
        for (int i = 0; i < frames; ++i) {
            Touch().TouchMove(0, kRubbingArea + Vector2(i % 2 ? 20 : -20, 0));
            Frames(1);
        }
    }
    /// Rubs until the fire is lit and lets the ad break pass.
    void LightTheFire() {
        Touch().TouchDown(0, kRubbingArea);
        Frames(1);
        // A second of rubbing, 60 frames, adds 0.2 to the gauge, so 300 frames fill it. The 5
        // extra frames absorb rounding and the start of the drag.
        Rub(5 * 60 + 5);
        Touch().TouchUp(0, kRubbingArea);
        Frames(1);
        ASSERT_EQ(State(), States::PutFoodOnStick);
        Seconds(2.2);
    }
    /// Skewers the meat and waits through the ad break into the cooking.
    void Skewer() {
        // 0.5 is the middle of the 0.35 to 0.65 window. It is set right before the attempt, with
        // no frame between, so the sweep cannot carry the marker away.
        Fire().AutoFill->SetValue(0.5f);
        Fire().PutRodeInFood();
        // The waits add up to 6.25 s: the skewering itself, the ad break at its usual 2.2 s, and
        // the change to the cooking with a 0.05 s margin.
        Seconds(2 + 2.2 + 2.05);
        ASSERT_EQ(State(), States::CookFood);
        ASSERT_TRUE(Fire().CookFoodControls->ActiveSelf());
    }
};

TEST_F(FireLighting, AFingerHeldStillFreezesTheRubbingAndKeepsTheGauge) {
    ToTheFire();
    Level14LiteFIreControler& fire = Fire();
    EXPECT_EQ(fire.LitFireFiller->fillAmount(), 0);
    EXPECT_FALSE(fire.Bar_BQ_Stick->ActiveSelf());
    EXPECT_TRUE(fire.Player->Enabled());
    // Nobody touches the screen here. The animator starts out enabled, so this wait shows that it
    // is switched off without any drag having begun.
    Seconds(2.2);
    EXPECT_FALSE(fire.Player->Enabled()) << "frozen 2.2 s after the start";

    Touch().TouchDown(0, kRubbingArea);
    Frames(1);
    EXPECT_TRUE(fire.isPointerDown);
    Rub(60);
    EXPECT_TRUE(fire.Player->Enabled());
    // Kept as the base for the next two checks: holding still must leave it as it is, and rubbing
    // on must add to it and not start over.
    const float rubbed = fire.LitFireFiller->fillAmount();
    EXPECT_NEAR(rubbed, 0.2f, 0.01f);

    Frames(10);  // held still
    EXPECT_FALSE(fire.Player->Enabled());
    EXPECT_FLOAT_EQ(fire.LitFireFiller->fillAmount(), rubbed);

    // The finger was never lifted, so movement alone must wake the animator. Half a second adds
    // half of the 0.2 a second, taking the gauge from about 0.2 to 0.3.
    Rub(30);
    EXPECT_TRUE(fire.Player->Enabled());
    EXPECT_NEAR(fire.LitFireFiller->fillAmount(), rubbed + 0.1f, 0.01f);
    Touch().TouchUp(0, kRubbingArea);
    Frames(1);
    EXPECT_FALSE(fire.Player->Enabled());
    EXPECT_FALSE(fire.isPointerDown);
    // At about 0.3 the gauge is far from full, so lifting the finger only pauses the stage.
    EXPECT_EQ(State(), States::LitFire);
}

TEST_F(FireLighting, AFullFireGaugeMovesOnToTheSkewerAfterAnAdBreak) {
    ToTheFire();
    Level14LiteFIreControler& fire = Fire();
    Touch().TouchDown(0, kRubbingArea);
    Frames(1);
    // Rubs by hand and not through LightTheFire(), because that helper waits out the ad break and
    // the checks below need the moment the break opens.
    Rub(5 * 60 + 5);
    EXPECT_EQ(State(), States::PutFoodOnStick);
    EXPECT_NE(GameObject::Find("WaitForAd(Clone)"), nullptr);
    EXPECT_FALSE(fire.LitFireControls->ActiveSelf());
    EXPECT_FALSE(fire.LitFireCam->ActiveSelf());
    // These five come on together, while the ad break is still up, so the next stage is already in
    // place when the break ends.
    for (const auto& shown : {fire.PutFoodOnRodeCam, fire.FireVfx, fire.PutFoodOnRoadControls, fire.Bar_BQ_Stick, fire.Bird_Meat})
        EXPECT_TRUE(shown->ActiveSelf()) << shown->Name();
    Seconds(2.2);
    // Either state passes: the test asks that the skewer animation has begun, not how far it has
    // got.
    EXPECT_TRUE(fire.Player->GetCurrentAnimatorStateInfo().IsName("StickIn") ||
                fire.Player->GetCurrentAnimatorStateInfo().IsName("HoldSkewer"));
}

struct SkewerCase {
    float marker;
    bool success;
};

class Skewering : public FireLighting, public ::testing::WithParamInterface<SkewerCase> {};

// Both outcomes look alike for the first 0.2 s: marker stopped, controls hidden. By 0.3 s a miss
// has given the controls back, while a hit stays stopped and shows the cooking camera and the food
// by 1.05 s.
TEST_P(Skewering, TheWindowHoldsItsBoundsAndAMissPausesTheMarker) {
    ToTheFire();
    LightTheFire();
    Level14LiteFIreControler& fire = Fire();
    fire.AutoFill->SetValue(GetParam().marker);
    fire.PutRodeInFood();
    EXPECT_TRUE(fire.Stop);
    EXPECT_FALSE(fire.PutFoodOnRoadControls->ActiveSelf());
    Seconds(0.2);
    EXPECT_FLOAT_EQ(fire.AutoFill->value(), GetParam().marker) << "frozen while the attempt plays out";
    EXPECT_FALSE(fire.PutFoodOnRoadControls->ActiveSelf());
    Seconds(0.1);
    if (GetParam().success) {
        EXPECT_TRUE(fire.Stop);
        EXPECT_FALSE(fire.PutFoodOnRoadControls->ActiveSelf());
        Seconds(0.75);
        EXPECT_TRUE(fire.CookFoodCam->ActiveSelf());
        EXPECT_TRUE(fire.Food->Owner().ActiveSelf());
    } else {
        EXPECT_FALSE(fire.Stop);
        EXPECT_TRUE(fire.PutFoodOnRoadControls->ActiveSelf());
        EXPECT_NE(fire.AutoFill->value(), GetParam().marker) << "moving on from where it stopped";
        // The marker has had at most 0.1 s to move. For 0.34 and 0.66 this also rules out a sweep
        // that begins again from 0.
        EXPECT_NEAR(fire.AutoFill->value(), GetParam().marker, 0.1f);
        EXPECT_EQ(State(), States::PutFoodOnStick);
    }
}

// Both bounds, 0.35 and 0.65, count as hits. 0.34 and 0.66 miss by a hundredth, which catches a
// window that is slightly too wide, and 0.05 is a miss far outside.
INSTANTIATE_TEST_SUITE_P(Marker, Skewering,
                         ::testing::Values(SkewerCase{0.35f, true}, SkewerCase{0.65f, true}, SkewerCase{0.5f, true},
                                           SkewerCase{0.34f, false}, SkewerCase{0.66f, false}, SkewerCase{0.05f, false}));

TEST_F(FireLighting, DragsWhileSkeweringChangeNothing) {
    ToTheFire();
    LightTheFire();
    Level14LiteFIreControler& fire = Fire();
    fire.Stop = true;  // the marker held, to compare
    // The values before the drags. The stage is driven by the marker alone, so a drag must leave
    // all of them as they are, the food's rotation included.
    const bool animating = fire.Player->Enabled();
    const float fireGauge = fire.LitFireFiller->fillAmount();
    const float marker = fire.AutoFill->value();
    const Vector3 food = fire.Food->LocalEulerAngles();
    // Set by hand, with the listeners called directly, so that the drag handlers run as if a
    // finger were down whatever the touch layer would have passed on.
    fire.isPointerDown = true;
    // In the cooking stage 30 frames of dragging add 0.1 to the gauge, so a drag wrongly taken for
    // cooking would show clearly.
    for (int i = 0; i < 30; ++i) {
        fire.OnDragListener();
        Frames(1);
    }
    fire.OnDrageStop();
    EXPECT_EQ(fire.Player->Enabled(), animating);
    // Still true after the stop call, so the end of a drag is ignored at this stage as well as the
    // drag.
    EXPECT_TRUE(fire.isPointerDown);
    EXPECT_FLOAT_EQ(fire.LitFireFiller->fillAmount(), fireGauge);
    EXPECT_FLOAT_EQ(fire.CookFoodFiller->fillAmount(), 0);
    EXPECT_FLOAT_EQ(fire.AutoFill->value(), marker);
    EXPECT_EQ(fire.Food->LocalEulerAngles(), food);
    EXPECT_EQ(State(), States::PutFoodOnStick);
}

TEST_F(FireLighting, CookingTurnsTheFoodAndAFullGaugeTwiceStartsTheCutsceneOnce) {
    ToTheFire();
    LightTheFire();
    Skewer();
    Level14LiteFIreControler& fire = Fire();
    const Vector2 area{960, 420};
    Touch().TouchDown(0, area);
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        // The i + 1 makes the first move differ from the touch-down point. The finger ends 120 px
        // to the right, which turns the food by 30 degrees, and the 30 frames fill a tenth of the
        // gauge.
        Touch().TouchMove(0, area + Vector2(static_cast<float>((i + 1) * 4), 0));
        Frames(1);
    }
    EXPECT_NEAR(fire.CookFoodFiller->fillAmount(), 0.1f, 0.01f);
    EXPECT_NEAR(fire.Food->LocalEulerAngles().z, 30, 0.5f);
    Touch().TouchUp(0, area);
    Frames(1);

    Timeline& ending = *level14::Instance->LevelEndCutScene->GetComponent<Timeline>();
    // Filled directly to save the rest of the cooking. The frame after it lets the controller
    // notice the full gauge and start the ending.
    fire.CookFoodFiller->SetFillAmount(1);
    Frames(1);
    EXPECT_TRUE(ending.gameObject().ActiveSelf());
    EXPECT_FALSE(fire.gameObject().ActiveSelf());
    Seconds(1);
    // The gauge full again with the minigame back on: the cutscene plays on, not from the start.
    fire.gameObject().SetActive(true);
    fire.CookFoodFiller->SetFillAmount(1);
    Frames(2);
    // The cutscene had already run for 1 s. Started again it would stand at a few hundredths of a
    // second, so 0.9 tells the two apart.
    EXPECT_GT(ending.time(), 0.9);
    Seconds(4);
    // Counts the roots by name because GameObject::Find would return one menu even if two had been
    // opened. Each comparison adds 0 or 1.
    int menus = 0;
    for (const auto& root : Engine::Current().Roots()) menus += root->Name() == "LevelComplete(Clone)";
    EXPECT_EQ(menus, 1);
}

}  // namespace
}  // namespace kiko
