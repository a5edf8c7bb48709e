// Rigid bodies: gravity, resting, the time scale, constraints, settings changed at run time,
// forces and moves.

#include "PhysicsTest.h"

#include <gmock/gmock.h>

namespace kiko::test {
namespace {

// Each test builds a small scene with the fixture's helpers, runs it by seconds or by a counted
// number of physics steps, then compares positions, velocities, sleep state or logged errors with
// hand-computed values. The arithmetic relies on a fixed step of 0.02 s, so 50 steps make one
// second. Counted steps are used where a result must be read right after a given step, and seconds
// where a body only has to settle or travel. Exact comparisons mark things that must not move at
// all, while tolerances cover stepwise integration and contact.
class Rigidbodies : public PhysicsTest {};

TEST_F(Rigidbodies, FallUnderGravityRestOnABoxAndStayPutAtTimeScaleZero) {
    Ground();
    GameObject& ball = Object("Ball", {0, 5, 0});
    Sphere(ball, 0.5f);
    auto& body = Body(ball);
    Steps(25);  // 0.5 s of free fall
    // The formula gives y = 3.774. Adding gravity to the velocity before moving would fall 9.81 ×
    // 0.0004 × 325 = 1.275 m instead of 1.226 m, and the tolerance of 0.06 leaves room for that
    // difference.
    EXPECT_NEAR(ball.transform.Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.05f);

    Seconds(3);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(body.velocity()), 0, 0.05f);

    GameObject& crate = Object("Crate", {3, 4, 0});
    Box(crate, {1, 1, 1});
    auto& crateBody = Body(crate);
    Steps(10);
    const Vector3 falling = crate.transform.Position();
    const Vector3 speed = crateBody.velocity();
    // The crate is stopped in mid-fall, so both its place and its speed must survive the pause
    // exactly. The wait uses Seconds because Steps loops until the physics step counter advances,
    // which may not happen while time stands still.
    Time::SetTimeScale(0);
    Seconds(2);
    EXPECT_EQ(crate.transform.Position(), falling);
    EXPECT_EQ(crateBody.velocity(), speed);
    Time::SetTimeScale(1);
    Seconds(2);
    EXPECT_NEAR(crate.transform.Position().y, 0.5f, 0.03f);
}

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool x, y, z;  // which axes still move
};

// Each case gives the constraints and the axes that stay free, so one test body covers both the
// moving and the held axes.
class Freezing : public Rigidbodies, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, ConstraintsHoldPositionAxes) {
    // No ground: gravity pulls down and the body is thrown along x and z.
    GameObject& ball = Object("Ball", {1, 2, 3});
    Sphere(ball, 0.5f);
    auto& body = Body(ball);
    body.SetConstraints(GetParam().constraints);
    body.SetVelocity({2, 0, 2});
    // In half a second the throw covers about 1 m along x and z, and gravity about 1.2 m along y,
    // so a free axis clearly passes the 0.5 m threshold. A frozen axis must show no drift at all,
    // hence the comparison with exactly 0.
    Seconds(0.5);
    const Vector3 moved = ball.transform.Position() - Vector3(1, 2, 3);
    const bool axes[] = {GetParam().x, GetParam().y, GetParam().z};
    for (int i = 0; i < 3; ++i) {
        if (axes[i])
            EXPECT_GT(std::abs(moved[i]), 0.5f) << "axis " << i;
        else
            EXPECT_EQ(moved[i], 0) << "axis " << i;
    }
}

// The last argument names each case after its `name` field. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Freezing,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::None, true, true, true},
                      FreezeCase{"Y", RigidbodyConstraints::FreezePositionY, true, false, true},
                      FreezeCase{"XZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
                                 false, true, false},
                      FreezeCase{"Position", RigidbodyConstraints::FreezePosition, false, false, false},
                      FreezeCase{"All", RigidbodyConstraints::FreezeAll, false, false, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Rigidbodies, FreezeRotationKeepsABodyFromTurning) {
    Ground();
    // A box dropped on its edge topples unless its rotation is frozen.
    GameObject& free = Object("Free", {0, 2, 0});
    GameObject& held = Object("Held", {3, 2, 0});
    for (GameObject* o : {&free, &held}) {
        // Tilted by 30 degrees, the box lands on a corner that lies about 0.18 m to the side of
        // its centre, so its weight tips it over. Settling flat takes it about 30 degrees from its
        // start, well past the 10 checked below.
        o->transform.SetEulerAngles({0, 0, 30});
        Box(*o, {1, 1, 1});
    }
    Body(free);
    Body(held).SetConstraints(RigidbodyConstraints::FreezeRotation);
    Seconds(3);
    EXPECT_GT(math::Angle(free.transform.Rotation(), math::Euler({0, 0, 30})), 10);
    EXPECT_LT(math::Angle(held.transform.Rotation(), math::Euler({0, 0, 30})), 0.01f);
}

TEST_F(Rigidbodies, SwitchingGravityOnAndConstraintsOffReleasesAHeldBody) {
    // Apples on a tree: held in place until the tree is shaken.
    Ground();
    GameObject& apple = Object("Apple", {0, 3, 0});
    Sphere(apple, 0.1f);
    auto& body = Body(apple);
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezeAll);
    Seconds(3);  // long enough for the body to fall asleep
    EXPECT_EQ(apple.transform.Position(), Vector3(0, 3, 0));

    // The body may be asleep by now, so these two setters have to wake it as well as change it.
    // Both are needed: without gravity it would float, and with the constraints still on it would
    // hang at y = 3.
    body.SetUseGravity(true);
    body.SetConstraints(RigidbodyConstraints::None);
    // Falling 2.9 m takes about 0.77 s, which leaves the rest of the time for settling at a height
    // of one radius.
    Seconds(1.5);
    EXPECT_NEAR(apple.transform.Position().y, 0.1f, 0.02f);
}

TEST_F(Rigidbodies, GravityOffFloatsAndWorldGravityCanChange) {
    GameObject& a = Object("A", {0, 0, 0});
    Sphere(a, 0.5f);
    Body(a).SetUseGravity(false);
    GameObject& b = Object("B", {5, 0, 0});
    Sphere(b, 0.5f);
    Body(b);
    // World gravity is changed before the first step, so B never falls along y. A has its own
    // gravity switched off and must ignore the new direction too.
    Physics::SetGravity({0, 0, 9.81f});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 9.81f));
    Seconds(1);
    EXPECT_EQ(a.transform.Position(), Vector3(0, 0, 0));
    EXPECT_NEAR(b.transform.Position().z, 0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(b.transform.Position().y, 0, 1e-5f);

    // A vector with one NaN component is refused as a whole: the previous gravity stays in force
    // and one error is logged.
    Physics::SetGravity({0, NAN, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 9.81f));
    EXPECT_EQ(Errors("gravity"), 1);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expected;  // velocity along x after one step, for (10, 0, 0) on 2 kg
};

class Forces : public Rigidbodies, public ::testing::WithParamInterface<ForceCase> {};

// Force and Impulse are divided by the mass, while Force and Acceleration are multiplied by the
// step time. A push of 10 on 2 kg therefore gives 0.1, 0.2, 5 and 10 m/s for Force, Acceleration,
// Impulse and VelocityChange.
TEST_P(Forces, ModesScaleByMassAndTime) {
    GameObject& o = Object("Puck", {0, 0, 0});
    Sphere(o, 0.5f);
    auto& body = Body(o);
    body.SetUseGravity(false);
    body.SetMass(2);
    Steps(1);
    body.AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expected, 1e-4f);
    Steps(1);  // forces last one step; the velocity stays
    EXPECT_NEAR(body.velocity().x, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10 * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Rigidbodies, TorqueAndAngularVelocitySpinABody) {
    GameObject& o = Object("Wheel", {0, 0, 0});
    Sphere(o, 0.5f);
    auto& body = Body(o);
    body.SetUseGravity(false);
    // Angular drag would eat into the spin during the step and spoil the comparison with exactly 1
    // rad/s.
    body.SetAngularDrag(0);
    body.AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body.angularVelocity().y, 1, 1e-4f);
    // Clearing the spin lets the next torque be measured from zero: 2 rad/s² over one step gives
    // 0.04 rad/s.
    body.SetAngularVelocity({0, 0, 0});
    body.AddTorque({0, 2, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(body.angularVelocity().y, 2 * 0.02f, 1e-4f);
    // The body still turns at 0.04 rad/s here, so the freeze has to remove existing spin as well
    // as block the new impulse.
    body.SetConstraints(RigidbodyConstraints::FreezeRotationY);
    body.AddTorque({0, 5, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_EQ(body.angularVelocity().y, 0);
}

TEST_F(Rigidbodies, DragSlowsAsADampingPerSecond) {
    GameObject& o = Object("Puck", {0, 0, 0});
    Sphere(o, 0.5f);
    auto& body = Body(o);
    body.SetUseGravity(false);
    body.SetDrag(1);
    body.SetVelocity({10, 0, 0});
    Steps(50);  // one second of steps, each slowing by 1 / (1 + 0.02)
    // This comes to about 3.715 m/s. A continuous decay of e^-1 would give 3.679, which lies
    // outside the tolerance, so the test pins down the per-step formula.
    EXPECT_NEAR(body.velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 0.01f);
}

TEST_F(Rigidbodies, SettingTheTransformOfADynamicBodyMovesIt) {
    Ground();
    GameObject& ball = Object("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f);
    auto& body = Body(ball);
    Seconds(1);
    // Writing the transform must carry the simulated body along instead of being overwritten by
    // its old pose. One step at 1 m/s then adds 0.02 to x, and gravity has already begun to lower
    // y.
    ball.transform.SetPosition({4, 3, 0});
    body.SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(ball.transform.Position().x, 4.02f, 1e-3f);
    EXPECT_LT(ball.transform.Position().y, 3);
    Seconds(2);
    EXPECT_NEAR(ball.transform.Position().y, 0.5f, 0.03f);
}

TEST_F(Rigidbodies, MovePositionTakesEffectAtTheNextStep) {
    Ground();
    GameObject& pusher = Object("Pusher", {0, 0.5f, 0});
    Box(pusher, {1, 1, 1});
    auto& body = Body(pusher, true);
    GameObject& ball = Object("Ball", {1.2f, 0.3f, 0});
    Sphere(ball, 0.3f);
    Body(ball);
    Steps(5);
    // The move is only a request until a step runs, so the transform read right after it still
    // shows the old place.
    body.MovePosition({0.5f, 0.5f, 0});
    EXPECT_EQ(pusher.transform.Position(), Vector3(0, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(pusher.transform.Position(), Vector3(0.5f, 0.5f, 0));
    EXPECT_NEAR(body.velocity().x, 0.5f / 0.02f, 0.01f);  // the kinematic body's own motion
    Steps(5);
    // The pusher's front face ends at x = 1.0, overlapping the ball, whose near side was at 0.9.
    // Clearing it puts the centre of a ball of radius 0.3 at 1.3 or beyond.
    EXPECT_GT(ball.transform.Position().x, 1.3f);  // pushed out of the way
    body.MoveRotation(math::Euler({0, 90, 0}));
    Steps(1);
    EXPECT_LT(math::Angle(pusher.transform.Rotation(), math::Euler({0, 90, 0})), 0.01f);
}

TEST_F(Rigidbodies, SwitchingKinematicAtRunTimeHandsTheBodyToTheSimulation) {
    Ground();
    GameObject& stone = Object("Stone", {0, 3, 0});
    Sphere(stone, 0.2f);
    auto& body = Body(stone, true);
    Seconds(1);
    EXPECT_EQ(stone.transform.Position(), Vector3(0, 3, 0));
    body.SetIsKinematic(false);
    // The velocity is given after the switch, when the body is already dynamic. The fall of 2.8 m
    // takes about 0.76 s, time enough at 3 m/s to travel well past x = 1.
    body.SetVelocity({3, 0, 0});
    Seconds(1.5);
    EXPECT_NEAR(stone.transform.Position().y, 0.2f, 0.03f);
    EXPECT_GT(stone.transform.Position().x, 1);
    body.SetIsKinematic(true);
    // One step passes before the reference position is read, so that it is taken with the body
    // already kinematic again.
    Steps(1);
    const Vector3 held = stone.transform.Position();
    Seconds(1);
    EXPECT_EQ(stone.transform.Position(), held);
}

TEST_F(Rigidbodies, FastSmallBodyDoesNotPassThroughAThinWall) {
    // A thrown stone moves 0.6 m per step, from 2.7 straight to 3.3, past a wall 0.1 m thick.
    GameObject& wall = Object("Wall", {3, 0, 0});
    Box(wall, {0.1f, 4, 4});
    GameObject& stone = Object("Stone", {0.3f, 0, 0});
    Sphere(stone, 0.1f);
    auto& body = Body(stone);
    body.SetUseGravity(false);
    // The wall fills x from 2.95 to 3.05, and the stone touches it neither at 2.7 nor at 3.3. A
    // check of overlaps at step ends alone would miss the hit, so the path between them has to be
    // tested.
    body.SetVelocity({30, 0, 0});
    Seconds(0.5);
    EXPECT_LT(stone.transform.Position().x, 3);
}

TEST_F(Rigidbodies, VelocitySetBeforeJoiningIsKeptAndBadNumbersAreRejected) {
    GameObject& o = Object("Stone", {0, 0, 0});
    // Deactivating the object before it gets its components keeps the body out of the simulation
    // while its velocity is set. The value must be readable at once and still apply after
    // activation: 50 steps at 4 m/s give z = 4.
    o.SetActive(false);
    Sphere(o, 0.2f);
    auto& body = Body(o);
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 4});
    EXPECT_EQ(body.velocity(), Vector3(0, 0, 4));
    o.SetActive(true);
    Steps(50);
    EXPECT_NEAR(o.transform.Position().z, 4, 1e-3f);

    body.SetVelocity({NAN, 0, 0});
    body.AddForce({0, INFINITY, 0});
    body.MovePosition({NAN, 0, 0});
    EXPECT_EQ(Errors("is not finite and is ignored"), 3);
    EXPECT_NEAR(body.velocity().z, 4, 1e-3f);
    // Another step runs so that a bad value kept for later, such as a requested move, would show
    // up in the position.
    Steps(1);
    const Vector3 p = o.transform.Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(Rigidbodies, BadMassIsReportedOnceAndReplacedByOne) {
    GameObject& o = Object("Crate", {0, 0, 0});
    Box(o, {1, 1, 1});
    auto& body = Body(o);
    body.SetUseGravity(false);
    body.SetMass(0);
    Steps(3);
    // With the mass replaced by 1, an impulse of 1 gives 1 m/s. Several steps run with the bad
    // mass, yet the error may appear only once.
    body.AddForce({0, 0, 1}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(body.velocity().z, 1, 1e-4f);
    EXPECT_EQ(Errors("Rigidbody on 'Crate' has mass 0"), 1);
}

TEST_F(Rigidbodies, BodyWithoutSolidCollidersStillFallsAndCarriesItsTrigger) {
    GameObject& zone = Object("Zone", {0, -5, 0});
    Box(zone, {4, 1, 4});
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    GameObject& sensor = Object("Sensor", {0, 0, 0});
    Sphere(sensor, 0.3f, true);
    Body(sensor);
    // The fall covers about 7 m, taking the sensor right through the zone between y = -4.5 and
    // -5.5. That yields one enter and one exit, and no solid contact.
    Seconds(1.2);
    EXPECT_LT(sensor.transform.Position().y, -6);
    EXPECT_THAT(zoneLog.events, ::testing::ElementsAre("enter Sensor", "exit Sensor"));
}

TEST_F(Rigidbodies, StaticColliderMovedIntoASleepingBodyWakesAndPushesIt) {
    Ground();
    GameObject& ball = Object("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f);
    auto& body = Body(ball);
    Seconds(4);
    ASSERT_TRUE(body.IsSleeping());
    GameObject& door = Object("Door", {-3, 1, 0});
    Box(door, {1, 2, 2});
    // The door has no Rigidbody; only its transform moves. Its face starts at x = -2.5 and reaches
    // the sleeping ball's near side at -0.5 after about one second, leaving another second of
    // pushing.
    door.AddComponent<Walker>().velocity = {2, 0, 0};
    Seconds(2);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(ball.transform.Position().x, 1.4f);  // ahead of the door's face at x = 1.5
}

TEST_F(Rigidbodies, SlowBodiesKeepMovingInsteadOfFallingAsleep) {
    GameObject& drifter = Object("Drifter", {0, 0, 0});
    Sphere(drifter, 0.5f);
    auto& body = Body(drifter);
    body.SetUseGravity(false);
    body.SetVelocity({0.3f, 0, 0});
    body.SetAngularVelocity({0, 0.5f, 0});
    // Both speeds are low but steady, and five seconds is longer than the resting bodies in the
    // other tests are given to fall asleep. Dozing off on the way would leave x short of 0.3 × 5 =
    // 1.5.
    Seconds(5);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(drifter.transform.Position().x, 1.5f, 0.01f);
}

TEST_F(Rigidbodies, RestingBodiesSleepAndWakeWhenTheirSupportGoes) {
    GameObject& ground = Ground();
    GameObject& ball = Object("Ball", {0, 0.5f, 0});
    Sphere(ball, 0.5f);
    auto& body = Body(ball);
    Seconds(4);
    EXPECT_TRUE(body.IsSleeping());
    // Nothing touches the ball itself here, so removing the floor's collider has to wake what
    // slept on it. Otherwise the ball would hang at 0.5 instead of falling almost 5 m in the next
    // second.
    ground.GetComponent<BoxCollider>()->SetEnabled(false);
    Seconds(1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_LT(ball.transform.Position().y, -2);
}

}  // namespace
}  // namespace kiko::test
