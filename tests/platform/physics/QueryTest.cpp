// Raycasts and sphere overlaps.

#include "PhysicsTest.h"

#include <gmock/gmock.h>

namespace kiko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rays and sphere overlaps are asked of small scenes whose distances can be worked out by hand.
// The tests cover what counts as a hit, what is passed over, and what a miss does to the caller's
// result. Queries answer for the transforms as they are now, so several tests ask without running
// a step first.
class Queries : public PhysicsTest {};

TEST_F(Queries, RaycastHitsTheGroundAndReportsDistance) {
    GameObject& ground = Ground();
    RaycastHit hit;
    // The direction has length 2, yet the distance comes out in metres: it does not depend on that
    // length.
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, {0, -2, 0}, hit));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());

    RaycastHit untouched;
    // The marker shows that a failed cast leaves the result alone. The casts fail in turn for a
    // range just short of the 5 m, a ray going up, a direction of zero and an origin that is not
    // finite.
    untouched.distance = -1;
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, untouched, 4.9f));
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, 1, 0}, untouched));
    EXPECT_FALSE(Physics::Raycast({1, 5, 2}, {0, 0, 0}, untouched));
    EXPECT_FALSE(Physics::Raycast({NAN, 5, 2}, {0, -1, 0}, untouched));
    EXPECT_EQ(untouched.distance, -1);
}

TEST_F(Queries, RaycastFromInsideTheCastersOwnColliderFindsTheGroundBelow) {
    // A character controller casting down from its own centre to stand on the ground.
    GameObject& ground = Ground();
    GameObject& player = Object("Player", {0, 1, 0});
    Capsule(player, 0.5f, 2);
    Body(player, true);
    RaycastHit hit;
    // The ray starts inside the capsule, which must not count as a hit. The capsule's foot is at 1
    // - 2 / 2 = 0, so the ground is 1 m away, within the 1.5 m allowed.
    ASSERT_TRUE(Physics::Raycast(player.transform.Position(), {0, -1, 0}, hit, 1.5f));
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 1, 1e-3f);
}

TEST_F(Queries, RaycastSkipsTriggersUnlessAsked) {
    Ground();
    GameObject& zone = Object("Zone", {0, 2, 0});
    auto& zoneCollider = Box(zone, {2, 2, 2}, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NE(hit.collider, &zoneCollider);
    // The zone's top is at y = 3, 2 m below the origin of the ray; without the last argument the
    // ray goes on to the ground.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, INFINITY, true));
    EXPECT_EQ(hit.collider, &zoneCollider);
    EXPECT_NEAR(hit.distance, 2, 1e-3f);
}

TEST_F(Queries, RaycastSeesTransformsMovedSinceTheLastStepAndNamesTheChildHit) {
    GameObject& table = Object("Table", {0, 0, 0});
    auto& top = Box(table, {2, 0.2f, 2}, false, {0, 1, 0});
    auto& leg = Box(table, {0.2f, 1, 0.2f}, false, {0.9f, 0.5f, 0.9f});
    Body(table, true);
    // The step puts the table into the world at its old place, so the casts below fail if they use
    // that stale position.
    Steps(1);
    table.transform.SetPosition({10, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &top);
    EXPECT_NEAR(hit.distance, 5 - 1.1f, 1e-3f);
    // At y = 0.5 the ray passes under the table top, which begins at 0.9, and meets the leg's
    // outer face at 10 + 0.9 + 0.1 = 11.
    ASSERT_TRUE(Physics::Raycast({15, 0.5f, 0.9f}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &leg);
    EXPECT_NEAR(hit.point.x, 11, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(Queries, OverlapSphereFindsWhatTouchesItOnceInJoinOrder) {
    GameObject& a = Object("A", {0, 0, 0});
    auto& aBox = Box(a, {1, 1, 1});
    GameObject& b = Object("B", {1.4f, 0, 0});
    auto& bBall = Sphere(b, 0.5f, true);
    GameObject& c = Object("C", {0, 0, 3});
    Box(c, {1, 1, 1});
    GameObject& d = Object("D", {0.5f, 0.6f, 0});
    auto& dFirst = Box(d, {0.5f, 0.5f, 0.5f});
    auto& dSecond = Box(d, {0.5f, 0.5f, 0.5f}, false, {0, 0, 0.3f});
    Body(d);
    GameObject& off = Object("Off", {0, 0, 0});
    Box(off, {1, 1, 1}).SetEnabled(false);
    // A box whose bounds reach into the sphere's while its corner stays 0.07 m out of it.
    GameObject& corner = Object("Corner", {1.35f, 0.95f, 0});
    Box(corner, {1, 1, 1});

    // The trigger B counts, 0.9 m away with radii adding up to 1, and D appears once for each of
    // its boxes. The disabled box is left out although it overlaps. The corner at (0.85, 0.45) is
    // about 0.57 m from the centre, so comparing bounds alone would wrongly add it.
    EXPECT_THAT(Physics::OverlapSphere({0.5f, 0, 0}, 0.5f), ElementsAre(&aBox, &bBall, &dFirst, &dSecond));
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 10}, 1), IsEmpty());
    // The point lies inside A's box, so it is the radius of zero that makes the result empty.
    EXPECT_THAT(Physics::OverlapSphere({0, 0, 0}, 0), IsEmpty());
}

}  // namespace
}  // namespace kiko::test
