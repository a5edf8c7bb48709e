// Collisions between solid colliders: who hears of them, once, and with which contact data.

#include "PhysicsTest.h"

#include <gmock/gmock.h>

namespace kiko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Collisions : public PhysicsTest {};

TEST_F(Collisions, BallDroppedOnABoxReportsTheContactToBothSidesOnce) {
    GameObject& ground = Ground(5);
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& ball = Object("Ball", {0.3f, 2.5f, -0.2f});
    auto& ballCollider = Sphere(ball, 0.5f);
    auto& ballBody = Body(ball);
    auto& ballLog = ball.AddComponent<ContactRecorder>();
    auto* groundCollider = ground.GetComponent<BoxCollider>();

    Seconds(2);
    ASSERT_THAT(ballLog.events, ElementsAre("collision Ground"));
    ASSERT_THAT(groundLog.events, ElementsAre("collision Ball"));

    const Collision& seenByBall = ballLog.collisions[0];
    EXPECT_EQ(seenByBall.collider, groundCollider);
    EXPECT_EQ(seenByBall.gameObject, &ground);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GE(seenByBall.contactCount(), 1);
    const ContactPoint& c = seenByBall.GetContact(0);
    EXPECT_NEAR(c.point.y, 0, 0.05f);  // the box's top
    EXPECT_NEAR(c.point.x, 0.3f, 0.01f);
    EXPECT_NEAR(c.point.z, -0.2f, 0.01f);
    EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // from the ground towards the ball
    EXPECT_EQ(c.thisCollider, &ballCollider);
    EXPECT_EQ(c.otherCollider, groundCollider);
    // Fallen 2 m: about 6.3 m/s down, so the ground comes up at the ball that fast.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 6.3f, 0.3f);

    const Collision& seenByGround = groundLog.collisions[0];
    EXPECT_EQ(seenByGround.collider, &ballCollider);
    EXPECT_EQ(seenByGround.gameObject, &ball);
    EXPECT_EQ(seenByGround.rigidbody, &ballBody);
    ASSERT_EQ(seenByGround.contactCount(), seenByBall.contactCount());
    EXPECT_EQ(seenByGround.GetContact(0).point, c.point);
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1, 1e-3f);
    EXPECT_EQ(seenByGround.GetContact(0).thisCollider, groundCollider);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -6.3f, 0.3f);

    // Resting on the box is one contact, not one per step.
    Seconds(2);
    EXPECT_EQ(ballLog.events.size(), 1u);
    EXPECT_EQ(groundLog.events.size(), 1u);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.05f);
}

TEST_F(Collisions, KinematicBodyWalkingIntoAStaticColliderReportsIt) {
    // The heroine moved by her controller bumps into the tree.
    GameObject& tree = Object("Tree", {3, 1, 0});
    Box(tree, {1, 2, 1});
    auto& treeLog = tree.AddComponent<ContactRecorder>();
    GameObject& player = Object("Player", {0, 1, 0});
    player.SetTag("Player");
    Capsule(player, 0.5f, 2);
    Body(player, true);
    player.AddComponent<FixedWalker>().velocity = {2, 0, 0};
    Seconds(1.5);
    ASSERT_THAT(treeLog.events, ElementsAre("collision Player"));
    EXPECT_EQ(treeLog.otherTags[0], "Player");
    const Collision& hit = treeLog.collisions[0];
    EXPECT_NEAR(hit.GetContact(0).point.x, 2.5f, 0.05f);  // the tree's near face
    EXPECT_NEAR(hit.GetContact(0).normal.x, 1, 1e-3f);    // from the heroine towards the tree
    EXPECT_NEAR(hit.relativeVelocity.x, 2, 0.05f);        // she comes at it at 2 m/s
    // A kinematic body is not stopped by what it touches.
    EXPECT_GT(player.transform.Position().x, 2.9f);
}

TEST_F(Collisions, ContactPointsNameTheColliderOfTheBodyThatTouched) {
    // A body of two boxes lands on one of them; the report names that box.
    GameObject& ground = Ground(5);
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& hammer = Object("Hammer", {0, 2, 0});
    auto& handle = Box(hammer, {0.2f, 1, 0.2f}, false, {0, 0.5f, 0});
    auto& head = Box(hammer, {0.6f, 0.3f, 0.3f}, false, {0, -0.15f, 0});
    Body(hammer).SetConstraints(RigidbodyConstraints::FreezeRotation);
    Seconds(2);
    ASSERT_THAT(groundLog.events, ElementsAre("collision Hammer"));
    EXPECT_EQ(groundLog.collisions[0].collider, &head);
    EXPECT_NE(groundLog.collisions[0].collider, &handle);
    // It rests on its head, the body turning about its centre of mass, not its pivot.
    EXPECT_NEAR(hammer.transform.Position().y, 0.3f, 0.05f);
}

TEST_F(Collisions, MovingAndRestingBodiesReportOneCollisionPerTouchingCollider) {
    // A rolling ball, and a table (top and two legs) that slides, stops and rests on its legs: no
    // contact may be lost and found again step after step.
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& ball = Object("Ball", {0, 0.5f, -5});
    Sphere(ball, 0.5f);
    Body(ball).SetVelocity({1, 0, 0});
    GameObject& table = Object("Table", {0, 0.55f, 0});
    Box(table, {1.2f, 0.1f, 1});
    auto& legA = Box(table, {0.1f, 0.5f, 1}, false, {0.5f, -0.3f, 0});
    auto& legB = Box(table, {0.1f, 0.5f, 1}, false, {-0.5f, -0.3f, 0});
    auto& tableBody = Body(table);
    tableBody.SetVelocity({1, 0, 0});
    Seconds(20);
    EXPECT_TRUE(tableBody.IsSleeping());
    EXPECT_NEAR(table.transform.Position().y, 0.55f, 0.003f);
    // In the order the colliders joined the world: the ball first, then the legs.
    ASSERT_THAT(groundLog.events, ElementsAre("collision Ball", "collision Table", "collision Table"));
    EXPECT_EQ(groundLog.collisions[1].collider, &legA);
    EXPECT_EQ(groundLog.collisions[2].collider, &legB);
}

TEST_F(Collisions, ABodyWokenFromSleepKeepsTheContactsItSleptIn) {
    // Pairs that slept through a step are not read again; their contacts must not end or start.
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& crate = Object("Crate", {0, 0.5f, 0});
    Box(crate, {1, 1, 1});
    auto& crateBody = Body(crate);
    auto& crateLog = crate.AddComponent<ContactRecorder>();
    Seconds(4);
    ASSERT_TRUE(crateBody.IsSleeping());
    GameObject& ball = Object("Ball", {-4, 0.5f, 0});
    Sphere(ball, 0.5f);
    Body(ball).SetVelocity({4, 0, 0});
    Seconds(2);
    EXPECT_GT(crate.transform.Position().x, 0.05f);  // hit and pushed
    EXPECT_THAT(groundLog.events, ElementsAre("collision Crate", "collision Ball"));
    EXPECT_THAT(crateLog.events, ElementsAre("collision Ground", "collision Ball"));
}

TEST_F(Collisions, StaticCollidersAndTriggersDoNotCollide) {
    GameObject& wall = Object("Wall", {0, 0, 0});
    Box(wall, {1, 1, 1});
    auto& wallLog = wall.AddComponent<ContactRecorder>();
    GameObject& crate = Object("Crate", {3, 0, 0});
    Box(crate, {1, 1, 1});
    crate.AddComponent<Walker>().velocity = {-2, 0, 0};
    GameObject& ball = Object("Ball", {0, 3, 0});
    Sphere(ball, 0.25f, true);
    Body(ball);
    Seconds(2);
    // The crate had no Rigidbody; the ball is a trigger, so it fell through and reported an overlap.
    EXPECT_THAT(wallLog.events, ElementsAre("enter Ball", "exit Ball"));
    EXPECT_LT(ball.transform.Position().y, -1);
}

TEST_F(Collisions, GetContactOutOfRangeThrowsMissingReference) {
    Collision empty;
    EXPECT_EQ(empty.contactCount(), 0);
    EXPECT_THROW((void)empty.GetContact(0), MissingReference);
}

TEST_F(Collisions, CallbacksMayDestroyEitherSide) {
    struct Breaker : Behaviour {
        void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject); }
    };
    GameObject& ground = Ground(5);
    ground.AddComponent<Breaker>();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    GameObject& ball = Object("Ball", {0, 1, 0});
    Sphere(ball, 0.5f);
    Body(ball);
    const Ref<GameObject> ballRef(&ball);
    Seconds(1);
    EXPECT_FALSE(ballRef);
    // The ground's recorder came after the breaker: the ball was gone by its turn.
    EXPECT_THAT(groundLog.events, IsEmpty());
}

TEST_F(Collisions, ASweptBodyAndWhatItNearlyHitMayLeaveBetweenSteps) {
    // A fast stone is swept (continuous collision) and gets contacts predicted against the wall
    // ahead; both leaving the world before the next step must not leave those contacts behind.
    GameObject& wall = Object("Wall", {0, 0, 1});
    Box(wall, {4, 4, 0.2f});
    GameObject& stone = Object("Stone", {0, 0, 0.3f});
    Sphere(stone, 0.08f);
    Body(stone).SetUseGravity(false);
    stone.GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
    engine->Frame(0.02);
    stone.GetComponent<SphereCollider>()->SetEnabled(false);
    stone.SetActive(false);
    wall.SetActive(false);
    Frames(2);
    wall.SetActive(true);
    Frames(2);
}

}  // namespace
}  // namespace kiko::test
