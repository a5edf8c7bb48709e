// Scale tweens: the eased path to the target, the completion callback, game time, and the
// object's deactivation and destruction cancelling them.

#include "TestEngine.h"

#include "platform/sdk/tween/Tween.h"

namespace kiko {
namespace {

using tween::Ease;

class Tween : public test::EngineTest {
protected:
    void SetUp() override {
        // The base class goes first: it sets up the engine that the object is created in.
        EngineTest::SetUp();
        target = &GameObject::Create("Counter").transform;
    }
    // Not owned. It points into the "Counter" object and must not be used once that object is
    // destroyed.
    Transform* target = nullptr;
    int completions = 0;

    void Start(Vector3 to, float seconds, Ease ease) {
        // Checks that the tween was accepted. Each completion adds one, so a repeated callback
        // shows as well as a missing one.
        ASSERT_TRUE(tween::ScaleTo(*target, to, seconds, ease, [this] { ++completions; }));
    }
    // One axis is enough, as the tests scale all three alike.
    [[nodiscard]] float Scale() const { return target->LocalScale().x; }
};

TEST_F(Tween, ReachesItsTargetOnTheEaseAndCompletesOnce) {
    struct Case {
        Ease ease;
        bool overshoots;
    };
    for (const Case c : {Case{Ease::Linear, false}, Case{Ease::OutElastic, true}, Case{Ease::OutBack, true}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        target->SetLocalScale(Vector3{1, 1, 1});
        completions = 0;
        Start(Vector3{2, 2, 2}, 1, c.ease);
        float highest = 1;
        // 59 frames stop just short of the one-second tween's end, so no completion is expected
        // yet. The two frames after the loop carry it past the end.
        for (int i = 0; i < 59; ++i) {
            Frames(1);
            highest = std::max(highest, Scale());
        }
        EXPECT_EQ(completions, 0);
        // The margin of 0.001 keeps rounding near the target from counting as an overshoot. Linear
        // must stay under it, the other two must pass it.
        EXPECT_EQ(highest > 2.001f, c.overshoots);
        Frames(2);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(Scale(), 2);
        EXPECT_FALSE(tween::IsTweening(*target));
        Frames(10);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(Tween, StopsWithGameTimeAndTheCallbackMayStartTheNext) {
    // The completion callback starts the second tween on the same object, so the finished one must
    // not block or remove its successor.
    ASSERT_TRUE(tween::ScaleTo(*target, Vector3{3, 3, 3}, 0.5f, Ease::Linear, [this] {
        tween::ScaleTo(*target, Vector3{1, 1, 1}, 0.5f, Ease::OutBack, [this] { ++completions; });
    }));
    Seconds(0.25);
    const float paused = Scale();
    Time::SetTimeScale(0);
    // Frames still run here, but with a time scale of zero the tween gets no time from them.
    Seconds(2);
    EXPECT_FLOAT_EQ(Scale(), paused);
    Time::SetTimeScale(1);
    // 0.25 of the two half-second tweens has passed, which leaves 0.75, so 1.1 seconds is enough
    // for both.
    Seconds(1.1);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(Tween, DeactivationCancelsWithoutTheCallbackAndAnInactiveObjectIsRefused) {
    Start(Vector3{2, 2, 2}, 1, Ease::Linear);
    Seconds(0.5);
    target->Owner().SetActive(false);
    // Read after the deactivation. Cancelling leaves the scale where the tween had brought it, and
    // activating the object again does not resume the tween.
    const float left = Scale();
    EXPECT_FALSE(tween::IsTweening(*target));
    EXPECT_FALSE(tween::ScaleTo(*target, Vector3{5, 5, 5}, 1, Ease::Linear));
    target->Owner().SetActive(true);
    Seconds(2);
    EXPECT_FLOAT_EQ(Scale(), left);
    EXPECT_EQ(completions, 0);
}

TEST_F(Tween, DestroyingTheObjectCancelsItAndANewTweenReplacesTheRunningOne) {
    Start(Vector3{2, 2, 2}, 1, Ease::Linear);
    Seconds(0.5);
    Start(Vector3{1, 1, 1}, 0.5f, Ease::Linear);
    // By now 1.1 seconds have passed since the first tween began. Had it kept running, it would
    // have completed too and the count would be 2.
    Seconds(0.6);
    EXPECT_EQ(completions, 1);  // only the second one completed
    EXPECT_FLOAT_EQ(Scale(), 1);

    Start(Vector3{4, 4, 4}, 1, Ease::Linear);
    // The target pointer is not touched after this line; what remains to check is that the count
    // stays at 1.
    Destroy(target->Owner());
    Seconds(2);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace kiko
