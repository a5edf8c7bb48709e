// Trigger volumes: when enter and exit fire, to whom, and what keeps them quiet.

#include "PhysicsTest.h"

#include <gmock/gmock.h>

#include <functional>

namespace kiko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Triggers : public PhysicsTest {
protected:
    // A trigger box 2 m wide centred at x = 5 and a kinematic heroine (capsule of radius 0.5)
    // at x = 0 who walks along x at 3 m/s once told to.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = &Object("Zone", {5, 1, 0});
        zoneCollider = &Box(*zone, {2, 2, 2}, true);
        zoneLog = &zone->AddComponent<ContactRecorder>();
        player = &Object("Player", {0, 1, 0});
        player->SetTag("Player");
        playerCollider = &Capsule(*player, 0.5f, 2);
        Body(*player, true);
        playerLog = &player->AddComponent<ContactRecorder>();
        walker = &player->AddComponent<Walker>();
    }
    void Walk(float speed, double seconds) {
        walker->velocity = {speed, 0, 0};
        Seconds(seconds);
        walker->velocity = {0, 0, 0};
    }
    // Walks until the heroine stands in the middle of the zone.
    void WalkIn() {
        Walk(3, 5.0 / 3);
        ASSERT_NEAR(player->transform.Position().x, 5, 0.1);
    }

    GameObject* zone = nullptr;
    BoxCollider* zoneCollider = nullptr;
    ContactRecorder* zoneLog = nullptr;
    GameObject* player = nullptr;
    CapsuleCollider* playerCollider = nullptr;
    ContactRecorder* playerLog = nullptr;
    Walker* walker = nullptr;
};

TEST_F(Triggers, KinematicBodyWalkingThroughEntersOnceAndExitsOnceOnBothSides) {
    Walk(3, 10.0 / 3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player", "exit Player"));
    EXPECT_THAT(playerLog->events, ElementsAre("enter Zone", "exit Zone"));
    EXPECT_THAT(zoneLog->otherTags, ElementsAre("Player", "Player"));
    // The overlap starts once the capsule's side (x + 0.5) reaches the box (x = 4) and ends once
    // it has left the far side (x - 0.5 > 6); the heroine moves 0.05 m a frame.
    ASSERT_EQ(zoneLog->otherPositions.size(), 2u);
    EXPECT_GE(zoneLog->otherPositions[0].x, 3.5f - 1e-4f);
    EXPECT_LE(zoneLog->otherPositions[0].x, 3.5f + 0.06f);
    EXPECT_GT(zoneLog->otherPositions[1].x, 6.5f);
    EXPECT_LE(zoneLog->otherPositions[1].x, 6.5f + 0.06f);
}

TEST_F(Triggers, EnterWaitsForTheShapesToTouchNotForTheirBounds) {
    // A ball walking diagonally at a box's corner: their bounding boxes overlap from x = 1.5 on,
    // the shapes only from x = 1 + 0.5 / sqrt(2).
    player->transform.SetPosition({3, 3, 0});
    DestroyImmediate(playerCollider);
    Sphere(*player, 0.5f);
    zone->transform.SetPosition({0, 0, 0});
    walker->velocity = {-1, -1, 0};
    Seconds(2.5);
    ASSERT_THAT(zoneLog->events, ElementsAre("enter Player"));
    const float touch = 1 + 0.5f / std::sqrt(2.0f);
    EXPECT_LE(zoneLog->otherPositions[0].x, touch);
    EXPECT_GT(zoneLog->otherPositions[0].x, touch - 0.05f);
}

TEST_F(Triggers, DisabledColliderDoesNotFireUntilEnabledAgain) {
    zoneCollider->SetEnabled(false);
    Walk(3, 10.0 / 3);
    EXPECT_THAT(zoneLog->events, IsEmpty());
    EXPECT_THAT(playerLog->events, IsEmpty());

    zoneCollider->SetEnabled(true);
    Walk(-3, 10.0 / 3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player", "exit Player"));
    EXPECT_THAT(playerLog->events, ElementsAre("enter Zone", "exit Zone"));
}

TEST_F(Triggers, ColliderOnAnInactiveObjectDoesNotFire) {
    zone->SetActive(false);
    Walk(3, 10.0 / 3);
    zone->SetActive(true);
    Frames(5);
    EXPECT_THAT(zoneLog->events, IsEmpty());
    EXPECT_THAT(playerLog->events, IsEmpty());
}

struct LeaveCase {
    const char* name;
    std::function<void(GameObject& player, Collider& playerCollider)> leave;
};

class LeavingInside : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInside, SendsOneExitToTheOtherSideOnly) {
    WalkIn();
    ASSERT_THAT(zoneLog->events, ElementsAre("enter Player"));
    const Ref<ContactRecorder> heroine(playerLog);
    GetParam().leave(*player, *playerCollider);
    Frames(3);  // a Destroy happens at the end of the frame
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player", "exit Player"));
    if (heroine) {
        EXPECT_THAT(heroine->events, ElementsAre("enter Zone"));
    }
    Frames(30);
    EXPECT_EQ(zoneLog->events.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingInside,
                         ::testing::Values(LeaveCase{"ColliderDisabled", [](GameObject&, Collider& c) { c.SetEnabled(false); }},
                                           LeaveCase{"ObjectDeactivated", [](GameObject& p, Collider&) { p.SetActive(false); }},
                                           LeaveCase{"ObjectDestroyed", [](GameObject& p, Collider&) { Destroy(p); }},
                                           LeaveCase{"ColliderDestroyed", [](GameObject&, Collider& c) { Destroy(c); }}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Triggers, ComingBackInsideEntersAgain) {
    WalkIn();
    player->SetActive(false);
    Frames(3);
    player->SetActive(true);
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player", "exit Player", "enter Player"));
    EXPECT_THAT(playerLog->events, ElementsAre("enter Zone", "enter Zone"));
}

TEST_F(Triggers, CallbacksMayDisableTheirOwnTrigger) {
    // The objective triggers' way: react once, then switch the trigger's collider off.
    struct OneShot : Behaviour {
        int hits = 0;
        void OnTriggerEnter(Collider&) override {
            ++hits;
            gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
        }
    };
    auto& shot = zone->AddComponent<OneShot>();
    Walk(3, 10.0 / 3);
    Walk(-3, 10.0 / 3);
    EXPECT_EQ(shot.hits, 1);
    // The zone's side is told first (its collider joined first): its recorder, before the one-shot,
    // heard the enter. The heroine's turn never came, as the pair ended first, so she hears
    // neither an enter nor an exit.
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player"));
    EXPECT_THAT(playerLog->events, IsEmpty());
}

TEST_F(Triggers, NeedARigidbodyOnOneSideAndFollowOneAddedOrRemovedLater) {
    // A plain collider moved into the zone: no Rigidbody in the pair, nothing to report.
    DestroyImmediate(player->GetComponent<Rigidbody>());
    Walk(3, 5.0 / 3);
    Frames(5);
    EXPECT_THAT(zoneLog->events, IsEmpty());

    // A Rigidbody added after the collider turns it into a body at once.
    Body(*player, true);
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player"));
    EXPECT_EQ(playerCollider->attachedRigidbody(), player->GetComponent<Rigidbody>());

    // Removed again, the pair no longer counts and ends.
    DestroyImmediate(player->GetComponent<Rigidbody>());
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player", "exit Player"));
    EXPECT_EQ(playerCollider->attachedRigidbody(), nullptr);
}

TEST_F(Triggers, TwoTriggersReportWhenOneHasABody) {
    DestroyImmediate(playerCollider);
    auto& sensor = Sphere(*player, 0.5f, true);
    Walk(3, 5.0 / 3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Player"));
    EXPECT_EQ(sensor.attachedRigidbody(), player->GetComponent<Rigidbody>());
}

TEST_F(Triggers, BodyAsleepInsideStaysInside) {
    Ground();
    GameObject& ball = Object("Ball", {5, 0.25f, 0});
    Sphere(ball, 0.25f);
    auto& body = Body(ball);
    Seconds(4);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Ball"));
    // Moving the zone away is noticed although the ball sleeps.
    zone->transform.SetPosition({5, 10, 0});
    Frames(3);
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Ball", "exit Ball"));
}

TEST_F(Triggers, DynamicBodyFallingThroughATriggerIsNotStopped) {
    GameObject& ball = Object("Ball", {5, 4, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    Seconds(1.2);
    EXPECT_LT(ball.transform.Position().y, -0.5f);  // fell through the zone (y 0..2) unhindered
    EXPECT_THAT(zoneLog->events, ElementsAre("enter Ball", "exit Ball"));
}

}  // namespace
}  // namespace kiko::test
