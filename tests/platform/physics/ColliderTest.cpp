// Collider shapes: sizes and scale, bad data, changes at run time, and colliders from templates.

#include "PhysicsTest.h"

#include <gmock/gmock.h>

#include <functional>

namespace kiko::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks colliders by what the physics world does with them rather than by reading fields back:
// rays from above measure where a shape ends, falling bodies show what blocks, and ContactRecorder
// logs what touched. A query sees changed settings without a step in between. Bad sizes must give
// one error and take the collider out until it is mended. The last tests build bodies from JSON
// templates and follow their fields into the world.
class Colliders : public PhysicsTest {
protected:
    // The height of the first surface a ray from (x, 10, 0) straight down meets, or NAN.
    static float SurfaceAt(float x) {
        RaycastHit hit;
        // NAN stands for no hit because 0 is a possible height. It is unequal even to itself, so
        // callers have to use std::isnan. The ray starts at y = 10, so shapes must end below that.
        return Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit) ? hit.point.y : NAN;
    }
};

// The scale goes to the parent and make runs on the child, so a case never sets the scale itself.
struct ScaleCase {
    const char* name;
    std::function<void(GameObject&)> make;
    Vector3 scale;
    float top;  // expected height of the shape's top above the object
};

class Scaling : public Colliders, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Scaling, SizesFollowTheWorldScale) {
    // The scale comes from a parent, so the collider's object has the lossy scale only.
    GameObject& parent = Object("Parent", {0, 0, 0});
    parent.transform.SetLocalScale(GetParam().scale);
    GameObject& o = Object("Shape", {0, 0, 0});
    // With false the child keeps its local values and so takes on the parent's scale. Keeping the
    // world values would cancel the scale under test.
    o.transform.SetParent(&parent.transform, false);
    GetParam().make(o);
    EXPECT_NEAR(SurfaceAt(0), GetParam().top, 1e-3f);
}

// Expected tops are half the scaled height plus the scaled centre. A sphere of radius 0.5 takes
// the largest axis, 0.5 * 4 = 2, and ignores the sign, 0.5 * |-2| = 1. A capsule 2 high at y scale
// 2 is 4 high, so its top is at 2. One that is 0.5 high but has radius 0.5 cannot be shorter than
// its two caps, so it becomes a sphere with its top at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scaling,
    ::testing::Values(
        ScaleCase{"Box",
                  [](GameObject& o) {
                      // 2 high at scale 3 makes 6, and half of that is above the object: 3.
                      o.AddComponent<BoxCollider>().SetSize({1, 2, 1});
                  },
                  {1, 3, 1},
                  3},
        ScaleCase{"BoxCentre",
                  [](GameObject& o) {
                      // The centre is scaled as well: 1 * 2 = 2, plus half of the doubled unit
                      // box, 1, gives 3.
                      o.AddComponent<BoxCollider>().SetCenter({0, 1, 0});
                  },
                  {2, 2, 2},
                  3},
        ScaleCase{"SphereLargestAxis", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {1, 1, 4}, 2},
        ScaleCase{"SphereMirrored", [](GameObject& o) { o.AddComponent<SphereCollider>(); }, {-2, 1, 1}, 1},
        ScaleCase{"CapsuleHeight", [](GameObject& o) { o.AddComponent<CapsuleCollider>(); }, {1, 2, 1}, 2},
        ScaleCase{"CapsuleShortIsASphere",
                  [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(0.5f); },
                  {1, 1, 1},
                  0.5f}),
    [](const auto& c) { return std::string(c.param.name); });

// The message needs to hold just the telling part of the error line; the ending that all cases
// share is checked separately.
struct BadCase {
    const char* name;
    std::function<void(GameObject&)> make;
    const char* message;
};

class BadSizes : public Colliders, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSizes, AreAnErrorLineAndKeepTheColliderOutOfTheWorld) {
    GameObject& o = Object("Crate", {0, 0, 0});
    GetParam().make(o);
    // Sizes set after AddComponent are read when the world next looks: this query, or a step.
    EXPECT_TRUE(std::isnan(SurfaceAt(0)));
    // Counted rather than searched for, so a second report of the same fault fails too.
    EXPECT_EQ(Errors(GetParam().message), 1);
    EXPECT_EQ(Errors("so it is left out of the physics world"), 1);
    // A ball dropped on it falls through; the error is not repeated in every step.
    GameObject& ball = Object("Ball", {0, 3, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    // There is no Ground() in this test, so a crate wrongly left in the world is the one thing
    // that could stop the ball.
    Seconds(1.5);
    EXPECT_LT(ball.transform.Position().y, -3);
    EXPECT_EQ(Errors("so it is left out of the physics world"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSizes,
    ::testing::Values(BadCase{"ZeroBox",
                              [](GameObject& o) {
                                  o.AddComponent<BoxCollider>().SetSize({0, 1, 1});
                              },
                              "BoxCollider on 'Crate' has size (0, 1, 1) at world scale (1, 1, 1)"},
                      BadCase{"NegativeBox",
                              [](GameObject& o) {
                                  o.AddComponent<BoxCollider>().SetSize({1, -1, 1});
                              },
                              "BoxCollider on 'Crate' has size (1, -1, 1)"},
                      BadCase{"NanBox",
                              [](GameObject& o) {
                                  // NAN makes every ordered comparison false, so a check written
                                  // as "size <= 0" would let it through.
                                  o.AddComponent<BoxCollider>().SetSize({1, NAN, 1});
                              },
                              "BoxCollider on 'Crate' has size (1, nan, 1)"},
                      BadCase{"ZeroSphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0); },
                              "SphereCollider on 'Crate' has radius 0"},
                      BadCase{"NegativeCapsule",
                              [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetRadius(-0.5f); },
                              "CapsuleCollider on 'Crate' has radius -0.5 and height 2"},
                      BadCase{"FlatCapsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(0); },
                              "CapsuleCollider on 'Crate' has radius 0.5 and height 0"},
                      BadCase{"InfiniteCentre",
                              [](GameObject& o) {
                                  // The size is fine here; a centre that is not finite is reason
                                  // enough to leave the collider out.
                                  o.AddComponent<BoxCollider>().SetCenter({INFINITY, 0, 0});
                              },
                              "BoxCollider on 'Crate' has center (inf, 0, 0)"},
                      BadCase{"ZeroScale",
                              [](GameObject& o) {
                                  // The size itself is valid and the scale flattens it, which is
                                  // why the message gives both.
                                  o.transform.SetLocalScale({1, 0, 1});
                                  o.AddComponent<BoxCollider>();
                              },
                              "BoxCollider on 'Crate' has size (1, 1, 1) at world scale (1, 0, 1)"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Colliders, ABadSizeMadeAtRunTimeIsReportedOnceAndFixingItBringsTheColliderBack) {
    GameObject& o = Object("Crate", {0, 0, 0});
    auto& box = Box(o, {1, 1, 1});
    EXPECT_NEAR(SurfaceAt(0), 0.5f, 1e-3f);
    box.SetSize({1, 0, 1});
    // Many steps with the bad size, to show that the error is not logged again in each of them.
    Seconds(0.5);
    EXPECT_TRUE(std::isnan(SurfaceAt(0)));
    EXPECT_EQ(Errors("has size (1, 0, 1)"), 1);
    // Mending the size is enough; the collider needs no new component. A height of 4 puts the top
    // at 2.
    box.SetSize({1, 4, 1});
    EXPECT_NEAR(SurfaceAt(0), 2, 1e-3f);

    o.transform.SetPosition({NAN, 0, 0});
    Seconds(0.5);
    EXPECT_EQ(Errors("'Crate' has a position, rotation or scale that is not finite"), 1);
    // Once the position is finite again the collider returns with the size it had, so the top is
    // back at 2.
    o.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(SurfaceAt(0), 2, 1e-3f);
}

TEST_F(Colliders, TurningIntoATriggerAtRunTimeStopsBlocking) {
    Ground();
    GameObject& lid = Object("Lid", {0, 1, 0});
    auto& lidBox = Box(lid, {2, 0.2f, 2});
    auto& lidLog = lid.AddComponent<ContactRecorder>();
    GameObject& ball = Object("Ball", {0, 2, 0});
    Sphere(ball, 0.25f);
    Body(ball);
    Seconds(1.5);
    // The lid's top is at 1 + 0.2 / 2 = 1.1, and the ball's radius of 0.25 puts its centre at
    // 1.35.
    EXPECT_NEAR(ball.transform.Position().y, 1.35f, 0.03f);
    lidBox.SetIsTrigger(true);
    Seconds(1.5);
    // Through the lid and onto the ground at 0, so the centre rests one radius up.
    EXPECT_NEAR(ball.transform.Position().y, 0.25f, 0.03f);
    // The same pair changes from collision to trigger events at the switch, and the exit shows
    // that the ball really left the lid.
    EXPECT_THAT(lidLog.events, ElementsAre("collision Ball", "enter Ball", "exit Ball"));
}

// A collider on a child object does not join the parent's body, which a warning points out.
// Resting at 0.5 means that the cart's box alone carries it.
TEST_F(Colliders, ChildCollidersOfABodyStayStaticAndNeverTouchIt) {
    Ground();
    GameObject& cart = Object("Cart", {0, 1, 0});
    Box(cart, {1, 1, 1});
    Body(cart);
    GameObject& flag = Object("Flag", {0, 0, 0});
    flag.transform.SetParent(&cart.transform, false);
    // Spans -0.5 to 1.5 in the cart's space, right through its box, so any contact between the two
    // would push the cart about.
    Box(flag, {0.2f, 2, 0.2f}, false, {0, 0.5f, 0});
    EXPECT_TRUE(Log::Contains("BoxCollider on 'Cart/Flag' is not part of the Rigidbody on 'Cart'"));
    Seconds(2);
    // The flag overlaps the cart's box without pushing it: the cart just settles on the ground.
    EXPECT_NEAR(cart.transform.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(cart.transform.Position().x, 0, 1e-3f);
}

TEST_F(Colliders, TemplateFieldsReachTheWorld) {
    assets.Write("Resources/Props/Pickup.json", R"({
      "tag": "Pickup",
      "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0] },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 3, "drag": 0.5,
          "constraints": "FreezeRotation" }
      ]
    })");
    const GameObject* prototype = Resources::Load("Props/Pickup");
    ASSERT_NE(prototype, nullptr);
    EXPECT_THAT(Physics::OverlapSphere({0, 1, 0}, 0.1f), ::testing::IsEmpty());  // prototypes are not in the world

    GameObject& wall = Object("Wall", {3, 1, 0});
    Box(wall, {1, 4, 1});
    auto& wallLog = wall.AddComponent<ContactRecorder>();
    GameObject& pickup = Instantiate(*prototype, {0, 0, 0}, math::Identity());
    auto* box = pickup.GetComponent<BoxCollider>();
    auto* body = pickup.GetComponent<Rigidbody>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vector3(1, 2, 1));
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->mass(), 3);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(box->attachedRigidbody(), body);
    // The box spans y from 0 to 2, so the probe at 1.9 is inside. With the centre left at 0 it
    // would end at 1, so a hit shows that size and centre both reached the world. Triggers are
    // found by this query.
    EXPECT_THAT(Physics::OverlapSphere({0, 1.9f, 0}, 0.05f), ElementsAre(box));

    pickup.AddComponent<Walker>().velocity = {2, 0, 0};
    // At 2 m/s the pickup's front goes from x = 0.5 to the wall's face at 2.5 in one second. After
    // 1.5 s its centre is at 3, still inside the wall, so no exit is logged.
    Seconds(1.5);
    // Has to be an ASSERT, because the next line reads the first element.
    ASSERT_THAT(wallLog.events, ElementsAre("enter Pickup(Clone)"));
    EXPECT_EQ(wallLog.otherTags[0], "Pickup");
}

TEST_F(Colliders, TemplateWithAnUnknownConstraintNamesTheMembers) {
    const auto file = assets.Write("Resources/Props/Bad.json", R"({
      "components": [ { "type": "Rigidbody", "constraints": "Frozen" } ]
    })");
    EXPECT_EQ(Resources::Load("Props/Bad"), nullptr);
    ASSERT_EQ(engine->DataErrors().size(), 1u);
    // The message spells out all the names in order, so adding a constraint changes this text.
    EXPECT_THAT(engine->DataErrors()[0],
                HasSubstr(file.string() + ": /components/0/constraints: expected one of None, FreezePositionX, "
                                          "FreezePositionY, FreezePositionZ, FreezeRotationX, FreezeRotationY, "
                                          "FreezeRotationZ, FreezePosition, FreezeRotation or FreezeAll"));
}

}  // namespace
}  // namespace kiko::test
