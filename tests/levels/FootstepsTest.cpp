// The heroine's footsteps: a step sound at her pace while she walks on the ground, none while she
// stands, is in the air or sound is switched off.

#include "LevelTest.h"

#include "game/AudioManager.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

struct StepCase {
    const char* name;
    bool walk;
    bool jump;
    int sound;
    int steps;  // heard in 0.9 s, which is shorter than a step copy lives
};

class Steps : public test::LevelTest, public ::testing::WithParamInterface<StepCase> {
protected:
    int Heard() {
        int n = 0;
        engine->ForEachObject([&](GameObject& o) {
            const auto* source = o.GetComponent<AudioSource>();
            n += o.Name() == "OneShot(Clone)" && source && source->clip == AudioManager::Instance->Footstep;
            return true;
        });
        return n;
    }
};

TEST_P(Steps, FollowHerWalkOnTheGroundAndTheSoundSwitch) {
    const StepCase c = GetParam();
    GameConstants::TutorialCompleted();
    Play(3);
    SkipOpening();
    GamePlayManager::Instance->MapTutorial->SetActive(false);
    Seconds(1.1);  // what the opening left has died away
    ASSERT_EQ(Heard(), 0);
    GameConstants::SetSound(c.sound);
    auto& controller = *Heroine()->GetComponent<ThirdPersonController>();
    ASSERT_TRUE(controller.isGrounded());
    if (c.walk) controller.SetDestination(Heroine()->transform.Position() + Vector3(8, 0, 0));
    if (c.jump) controller.Jump();
    Seconds(0.9);
    EXPECT_EQ(Heard(), c.steps);
}

// At full speed a step every 0.29 s, the first soon after she sets off.
INSTANTIATE_TEST_SUITE_P(Heroine, Steps,
                         ::testing::Values(StepCase{"Walking", true, false, 1, 3},
                                           StepCase{"Standing", false, false, 1, 0},
                                           StepCase{"WalkingInTheAir", true, true, 1, 0},
                                           StepCase{"WalkingWithSoundOff", true, false, 0, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kiko
