// The first level's tutorial: the joystick hint follows the finger and the mouse, the jump
// advances only in its own step, and the map step writes the objective at once.

#include "GameTest.h"

#include "game/GamePlayManager.h"
#include "platform/input/InputState.h"
#include "shared/GameConstants.h"
#include "story/TutorialManager.h"
#include "story/UI2DTextTypeWriter.h"

namespace kiko {
namespace {

using States = TutorialManager::TutorialStates;

// Plays the first level in the real gameplay scene and adds a manager of its own to it. The step
// lives in the static CurrentState, which tests write to jump straight to a later step.
class Tutorial : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The step is static and outlives the engine, so it is set before a manager exists and put
        // back in TearDown for the tests that follow.
        TutorialManager::CurrentState = States::Joystick;
        engine->LoadSceneNow(0);
        GameConstants::SetLevels(0);
        EnterScene(2);
        Frames(1);
        Game().StartGamePlay();
        Seconds(0.5);  // the heroine lands

        GameObject& tutorial = GameObject::Create("TuorialManager");
        // Inactive while it is wired: the manager gets both destinations before SetActive(true)
        // enables it, so enabling already finds them.
        tutorial.SetActive(false);
        manager = &tutorial.AddComponent<TutorialManager>();
        manager->Destination = &GameObject::Create("Goal");
        manager->JoystickDestination = &GameObject::Create("Spot");
        tutorial.SetActive(true);
    }
    void TearDown() override {
        TutorialManager::CurrentState = States::Joystick;
        GameTest::TearDown();
    }
    static GamePlayManager& Game() { return *GamePlayManager::Instance; }
    static bool Shown(const Ref<GameObject>& piece) { return piece->ActiveSelf(); }
    void JumpAndRise() {
        ThirdPersonGameController::Instance->Jump();
        Seconds(0.2);
    }

    TutorialManager* manager = nullptr;
};

TEST_F(Tutorial, EnablingHidesEveryStepsPieces) {
    // No frame has run since SetUp enabled the manager, so these pieces were hidden by the
    // enabling itself. One frame later the joystick step shows its own.
    for (const Ref<GameObject>* piece : {&Game().JoyStick, &Game().JoyStickTutorial, &Game().Jump, &Game().JumpTutorial,
                                         &Game().Map, &Game().MapTutorial, &manager->Destination})
        EXPECT_FALSE((*piece)->ActiveSelf()) << (*piece)->Name();
}

TEST_F(Tutorial, TheJoystickHintHidesWhileAFingerOrTheMouseIsDownAndTheJumpWaitsForItsStep) {
    auto& input = engine->Service<InputState>();
    Frames(1);
    EXPECT_TRUE(Shown(Game().JoyStick));
    EXPECT_TRUE(Shown(manager->JoystickDestination));
    EXPECT_FALSE(Shown(Game().PauseButton));
    EXPECT_TRUE(Shown(Game().JoyStickTutorial));

    input.TouchDown(0, {1500, 800});
    Frames(1);
    EXPECT_FALSE(Shown(Game().JoyStickTutorial));
    input.TouchUp(0, {1500, 800});
    Frames(2);
    EXPECT_TRUE(Shown(Game().JoyStickTutorial));
    input.MouseDown({1500, 800});
    Frames(1);
    EXPECT_FALSE(Shown(Game().JoyStickTutorial));
    input.MouseUp({1500, 800});
    Frames(2);
    EXPECT_TRUE(Shown(Game().JoyStickTutorial));

    // The same jump that ends the jump step in the next test must leave the state alone here.
    JumpAndRise();
    EXPECT_EQ(TutorialManager::CurrentState, States::Joystick) << "a jump before the spot does not advance";
}

TEST_F(Tutorial, TheFirstJumpOpensTheMapStepWithTheObjectiveWrittenAtOnce) {
    TutorialManager::CurrentState = States::Jump;  // the spot's trigger was reached
    Frames(1);
    EXPECT_FALSE(Shown(Game().JoyStickTutorial));
    EXPECT_TRUE(Shown(Game().Jump));
    EXPECT_TRUE(Shown(Game().JumpTutorial));
    // A second without input shows that the jump ends this step, not the passing of time.
    Seconds(1);
    EXPECT_EQ(TutorialManager::CurrentState, States::Jump) << "standing still";

    JumpAndRise();
    EXPECT_EQ(TutorialManager::CurrentState, States::Map);
    EXPECT_FALSE(Shown(Game().JumpTutorial));
    Frames(1);
    for (const Ref<GameObject>* piece : {&Game().JoyStick, &Game().Jump, &Game().Map, &Game().MapTutorial,
                                         &Game().PauseButton, &manager->Destination})
        EXPECT_TRUE((*piece)->ActiveSelf()) << (*piece)->Name();
    EXPECT_EQ(Game().MapIdicator->text, "REACH THE TARGET IN THE MAP");
    // With the typewriter off the label holds the whole text at once. Typed at 0.0625 s a
    // character, its 27 characters would take about 1.7 s.
    EXPECT_FALSE(Game().MapIdicator->gameObject().GetComponent<UI2DTextTypeWriter>()->Enabled());
    // Five seconds outlast the 1.7 s of typing and the 3 s after which the typewriter hides the
    // panel on other levels, so a late hide would show here.
    Seconds(5);
    EXPECT_EQ(Game().MapIdicator->text, "REACH THE TARGET IN THE MAP");
    EXPECT_TRUE(Shown(Game().MapTutorial)) << "level 0 keeps the objective panel";
}

}  // namespace
}  // namespace kiko
