// Spring bones: rest, drag, the leaf's tail, collider push-out, the fast path against the
// hierarchy, setup's restore, and bad rigs that must never put a NaN into the pose.

#include "../game/GameTest.h"

#include "motion/BoneColliderGroup.h"
#include "motion/SwingBone.h"
#include "platform/physics/Rigidbody.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kiko {
namespace {

// Builds small bone chains in code, steps them frame by frame and reads the outcome from the
// entries of SwingBone's m_verlet; the last test does the same with the heroine's prefab. Chain
// makes the bones and Rig hangs a SwingBone on them, on a holder that stays inactive until its
// fields are filled in. Tests that change the pose afterwards call Setup themselves, since it is
// Setup that records the bones. Most checks compare tail positions with a copy taken earlier, so
// that copy has to be made before any Frames call.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

class SpringBones : public test::EngineTest {
protected:
    /// A chain of `bones` bones hanging from `parent`, each `segment` below the last.
    static Transform& Chain(const std::string& name, Transform* parent, int bones, Vector3 segment = {0, -0.2f, 0}) {
        Transform* top = nullptr;
        Transform* last = parent;
        for (int i = 0; i < bones; ++i) {
            GameObject& bone = GameObject::Create(name + std::to_string(i));
            bone.transform.SetParent(last, false);
            // The first bone sits on the parent's origin, so n bones span n - 1 segments. Under
            // Rig's body at y = 1.5, three bones stand at 1.5, 1.3 and 1.1.
            bone.transform.SetLocalPosition(i == 0 ? Vector3(0, 0, 0) : segment);
            if (!top) top = &bone.transform;
            last = &bone.transform;
        }
        return *top;
    }
    /// A body with a chain under it and a SwingBone on it.
    SwingBone& Rig(int bones, float gravityPower = 0, float drag = 0.4f) {
        GameObject& body = GameObject::Create("Body");
        body.transform.SetPosition({0, 1.5f, 0});
        Transform& root = Chain("Hair", &body.transform, bones);
        GameObject& holder = GameObject::Create("Springs");
        holder.SetActive(false);  // so that setup sees the fields
        SwingBone& springs = holder.AddComponent<SwingBone>();
        springs.RootBones = {root};
        springs.m_gravityPower = gravityPower;
        springs.m_dragForce = drag;
        holder.SetActive(true);
        return springs;
    }
    static std::vector<Vector3> Tails(const SwingBone& springs) {
        std::vector<Vector3> tails;
        // Copies the positions by value, so a list taken before Frames keeps the old tails to
        // compare with.
        for (const auto& logic : springs.m_verlet) tails.push_back(logic.m_currentTail);
        return tails;
    }
};

TEST_F(SpringBones, SetupListsEveryBoneParentsFirstWithLeafTails) {
    SwingBone& springs = Rig(3);
    ASSERT_EQ(springs.m_verlet.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(springs.m_verlet[static_cast<std::size_t>(i)].Head()->Owner().Name(), "Hair" + std::to_string(i));
    // m_parent is an index into m_verlet itself. A parent comes before its children in the list,
    // so a pass from front to back has placed it by the time a child needs it.
    EXPECT_EQ(springs.m_verlet[1].m_parent, 0);
    EXPECT_EQ(springs.m_verlet[2].m_parent, 1);
    EXPECT_NEAR(springs.m_verlet[0].m_length, 0.2f, 1e-6f);
    // The leaf's tail sticks out 0.07 along the last segment.
    EXPECT_NEAR(glm::distance(springs.m_verlet[2].m_currentTail, Vector3(0, 1.5f - 0.4f - 0.07f, 0)), 0.0f, 1e-5f);
}

struct LeafCase {
    float scale;  // uniform scale of the leaf bone
};

class LeafTails : public SpringBones, public ::testing::WithParamInterface<LeafCase> {};

// The tail keeps its world distance of 0.07 whatever the leaf's scale, while m_length is measured
// in the leaf's own space. At scale 2 the length is 0.07 / 2 = 0.035, yet the tail still lands at
// x = 0.3 + 0.07 = 0.37.
TEST_P(LeafTails, LeafLengthIsTheWorldTailInTheLeafsSpace) {
    GameObject& body = GameObject::Create("Body");
    Transform& root = Chain("Hair", &body.transform, 2, {0.3f, 0, 0});
    Transform& leaf = root.GetChild(0);
    leaf.SetLocalScale(Vector3(GetParam().scale));
    // This holder is active from the start, so the component is added before it has any roots; the
    // explicit Setup(true) below is what lists the bones.
    SwingBone& springs = GameObject::Create("Springs").AddComponent<SwingBone>();
    springs.RootBones = {root};
    springs.Setup(true);
    ASSERT_EQ(springs.m_verlet.size(), 2u);
    const auto& tail = springs.m_verlet[1];
    EXPECT_NEAR(tail.m_length, 0.07f / GetParam().scale, 1e-5f);
    EXPECT_NEAR(glm::distance(tail.Tail(), Vector3(0.37f, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(tail.m_currentTail, Vector3(0.37f, 0, 0)), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Scales, LeafTails, ::testing::Values(LeafCase{1}, LeafCase{2}, LeafCase{0.5f}));

TEST_F(SpringBones, AChainAtRestStaysAtRestWithoutGravity) {
    SwingBone& springs = Rig(4);
    const std::vector<Vector3> before = Tails(springs);
    Frames(120);
    const std::vector<Vector3> after = Tails(springs);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(glm::distance(before[i], after[i]), 0.0f, 1e-5f) << i;
}

TEST_F(SpringBones, GravitySwingsTheChainDownAndLengthsHold) {
    SwingBone& springs = Rig(3, 0, 0.4f);
    springs.m_verlet.clear();
    // Walks down the first children to the leaf. The rotations are local and add up along the
    // chain: the first segment points along +x and the second, turned by 180° in all, points up.
    for (auto* bone = &springs.RootBones[0].Require(); bone; bone = bone->ChildCount() ? &bone->GetChild(0) : nullptr)
        bone->SetLocalRotation(math::Euler({0, 0, 90}));  // the chain sticks out sideways
    springs.Setup(true);
    // Raised only after Setup, which works because the power is read while stepping and is not
    // part of what Setup records.
    springs.m_gravityPower = 5;
    Frames(240);
    for (const auto& logic : springs.m_verlet) {
        const Vector3 head = logic.Head()->Position();
        // Moving a tail must not stretch the bone, so its distance from the head is checked
        // against the recorded length after all the swinging.
        EXPECT_NEAR(glm::distance(logic.m_currentTail, head), logic.m_length, 1e-4f);
        // A drop of more than 0.9 of the length means the bone is within about 26° of straight
        // down. For a length of 0.2 the tail has to be over 0.18 below its head.
        EXPECT_LT(logic.m_currentTail.y, head.y - 0.9f * logic.m_length);  // hanging down again
    }
}

struct DragCase {
    float drag;
    bool moves;  // the tail keeps moving from its own velocity
};

class Drag : public SpringBones, public ::testing::WithParamInterface<DragCase> {};

// Inertia lives in the gap between m_prevTail and m_currentTail. With drag 1 nothing of that gap
// may carry over into the next step; with 0.4 or 0 some of it must.
TEST_P(Drag, FullDragRemovesInertia) {
    SwingBone& springs = Rig(2, 0, GetParam().drag);
    ASSERT_EQ(springs.m_verlet.size(), 2u);
    // With gravity already 0, removing stiffness too leaves inertia as the only thing that can
    // move the tail.
    springs.m_stiffnessForce = 0;
    // Taken by reference, because the test writes m_prevTail into the very entry the component
    // steps next.
    auto& logic = springs.m_verlet[0];
    // Give the tail a sideways velocity: it was further left a step ago.
    logic.m_prevTail = logic.m_currentTail - Vector3(0.01f, 0, 0);
    const Vector3 before = logic.m_currentTail;
    Frames(1);
    EXPECT_EQ(glm::distance(before, logic.m_currentTail) > 1e-4f, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Drags, Drag, ::testing::Values(DragCase{1, false}, DragCase{0.4f, true}, DragCase{0, true}));

struct ColliderCase {
    Vector3 offset;  // collider centre relative to the leaf's rest tail
    bool moves;
};

class Colliders : public SpringBones, public ::testing::WithParamInterface<ColliderCase> {};

// Covers a collider centred exactly on the tail, which gives no direction to push in and so leaves
// it alone, one overlapping it from 0.02 away, and one out of reach at 0.2.
TEST_P(Colliders, TailsArePushedOutExceptAtTheCentre) {
    SwingBone& springs = Rig(2);
    ASSERT_EQ(springs.m_verlet.size(), 2u);
    // Entry 0 is the upper bone, so its tail is the point where the second bone sits, (0, 1.3, 0).
    // The collider offsets are measured from there.
    const Vector3 rest = springs.m_verlet[0].m_currentTail;
    GameObject& head = GameObject::Create("Head");
    head.transform.SetPosition(rest + GetParam().offset);
    BoneColliderGroup& group = head.AddComponent<BoneColliderGroup>();
    group.Colliders = {{{0, 0, 0}, 0.03f}};
    // Assigned after Rig has activated the component and without another Setup, so the groups have
    // to be picked up during the frame itself.
    springs.ColliderGroups = {group};
    Frames(1);
    const auto& logic = springs.m_verlet[0];
    EXPECT_EQ(glm::distance(rest, logic.m_currentTail) > 1e-4f, GetParam().moves);
    if (GetParam().moves) {  // to the sphere grown by the tail's radius, then back onto the bone's length
        // The bound is above the collider's bare radius of 0.03, so a push that left out the
        // tail's own radius would fail here.
        EXPECT_GT(glm::distance(logic.m_currentTail, head.transform.Position()), 0.045f);
        EXPECT_NEAR(glm::distance(logic.m_currentTail, logic.Head()->Position()), logic.m_length, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, Colliders,
                         ::testing::Values(ColliderCase{{0, 0, 0}, false}, ColliderCase{{0.02f, 0, 0}, true},
                                           ColliderCase{{0.2f, 0, 0}, false}));

TEST_F(SpringBones, CachedParentsAgreeWithTheHierarchy) {
    // Two identical rigs under a rotated, unevenly scaled body: one stepped by the component (which
    // reuses each parent's placement), the other entry by entry through the hierarchy.
    SwingBone* rigs[2] = {};
    for (int r = 0; r < 2; ++r) {
        GameObject& body = GameObject::Create("Body" + std::to_string(r));
        body.transform.SetPosition({0, 1, 0});
        body.transform.SetRotation(math::Euler({10, 40, 20}));
        // Rotations under an uneven scale produce shear, which a position and a rotation alone
        // cannot hold. A shortcut that dropped it would drift away from the hierarchy, more so
        // with each bone down the chain.
        body.transform.SetLocalScale({1, 1.5f, 0.8f});
        Transform& root = Chain("Hair", &body.transform, 5, {0.05f, -0.2f, 0.02f});
        root.SetLocalRotation(math::Euler({0, 30, 0}));
        GameObject& holder = GameObject::Create("Springs" + std::to_string(r));
        holder.SetActive(false);
        SwingBone& springs = holder.AddComponent<SwingBone>();
        springs.RootBones = {root};
        springs.m_gravityPower = 2;
        springs.m_gravityDir = {1, -1, 0};
        // Being disabled keeps Frames from stepping the second rig, which would otherwise move
        // twice per frame. Its entries must still be listed when the holder is activated, as the
        // manual loop runs over them.
        springs.SetEnabled(r == 0);
        holder.SetActive(true);
        rigs[r] = &springs;
    }
    SwingBone& manual = *rigs[1];
    // Kept for the last check, since two rigs that never moved would agree as well.
    const Vector3 rest = rigs[0]->m_verlet.back().m_currentTail;
    const float dt = static_cast<float>(kFrame);
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        // The list order matters here: a parent is turned before its child reads the hierarchy.
        for (auto& logic : manual.m_verlet) {
            logic.Radius = manual.m_hitRadius;
            // Stiffness and gravity are scaled by the frame time, drag is passed as it is. The
            // direction (1, -1, 0) is not of unit length, so at 60 frames a second each step pulls
            // by 2 / 60 ≈ 0.033 along both +x and -y.
            logic.Update(nullptr, manual.m_stiffnessForce * dt, manual.m_dragForce,
                         manual.m_gravityDir * (manual.m_gravityPower * dt), manual.m_colliderList);
        }
    }
    ASSERT_EQ(rigs[0]->m_verlet.size(), manual.m_verlet.size());
    for (std::size_t i = 0; i < manual.m_verlet.size(); ++i) {
        const auto& a = rigs[0]->m_verlet[i];
        const auto& b = manual.m_verlet[i];
        EXPECT_NEAR(glm::distance(a.m_currentTail, b.m_currentTail), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(math::Angle(a.Head()->Rotation(), b.Head()->Rotation()), 0.0f, 0.05f) << i;
    }
    EXPECT_GT(glm::distance(rigs[0]->m_verlet.back().m_currentTail, rest), 0.01f);  // it did swing
}

TEST_F(SpringBones, SetupAgainRestoresTheCapturedPose) {
    SwingBone& springs = Rig(3, 5);
    Transform& root = springs.RootBones[0].Require();
    root.SetLocalRotation(math::Euler({0, 0, 60}));
    // Rig's activation recorded the straight pose; passing true replaces that record with the
    // present one, while false further down goes back to it.
    springs.Setup(true);  // capture the sideways pose
    Frames(60);           // gravity turns the bones
    // Makes sure that the bones have left the recorded pose, or the restore below would prove
    // nothing.
    EXPECT_GT(math::Angle(root.LocalRotation(), math::Euler({0, 0, 60})), 1.0f);
    springs.Setup(false);
    EXPECT_LT(math::Angle(root.LocalRotation(), math::Euler({0, 0, 60})), 0.01f);
    EXPECT_LT(math::Angle(root.GetChild(0).LocalRotation(), math::Identity()), 0.01f);
}

TEST_F(SpringBones, BadRigsAreSkippedWithOneWarningEachAndStayFinite) {
    GameObject& body = GameObject::Create("Body");
    Transform& hair = Chain("Hair", &body.transform, 4);
    hair.GetChild(0).GetChild(0).SetLocalPosition({0, 0, 0});  // Hair1 has no length: Hair2 sits on its head
    Transform& lone = GameObject::Create("Lone").transform;    // a leaf root: no direction
    GameObject& gone = GameObject::Create("Gone");
    BoneColliderGroup& head = GameObject::Create("Head").AddComponent<BoneColliderGroup>();
    // The first collider is dropped for its negative radius and the second is kept, which accounts
    // for the single entry expected in m_colliderList.
    head.Colliders = {{{0, 1, 0}, -0.5f}, {{0, -0.3f, 0}, 0.1f}};
    BoneColliderGroup& goneGroup = gone.AddComponent<BoneColliderGroup>();

    GameObject& holder = GameObject::Create("Springs");
    holder.SetActive(false);
    SwingBone& springs = holder.AddComponent<SwingBone>();
    springs.RootBones = {hair, Ref<Transform>(gone.transform), lone};
    // The null group draws no warning, unlike the destroyed one before it: the exact list at the
    // end has no line for index 2.
    springs.ColliderGroups = {head, goneGroup, nullptr};
    springs.m_gravityPower = 3;
    // Destroyed after the references were stored but before activation, so setup meets references
    // whose objects are gone.
    DestroyImmediate(&gone);
    holder.SetActive(true);
    Frames(120);

    ASSERT_EQ(springs.m_verlet.size(), 3u);  // Hair0, Hair2, Hair3
    for (const auto& logic : springs.m_verlet) {
        EXPECT_TRUE(Finite(logic.m_currentTail));
        EXPECT_TRUE(Finite(logic.Head()->Position()));
        EXPECT_TRUE(Finite(logic.Head()->Rotation()));
    }
    EXPECT_EQ(springs.m_colliderList.size(), 1u);
    std::vector<std::string> warnings;
    for (const LogEntry& e : Log::Captured())
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    // ElementsAre fixes both number and order: bones in the order of the roots, then colliders and
    // groups. A warning repeated during the 120 frames would break the match.
    EXPECT_THAT(warnings, ::testing::ElementsAre(::testing::HasSubstr("'Body/Hair0/Hair1' has no length"),
                                                 ::testing::HasSubstr("root bone 1 is missing"),
                                                 ::testing::HasSubstr("'Lone' has no length"),
                                                 ::testing::HasSubstr("has radius -0.5"),
                                                 ::testing::HasSubstr("collider group 1 is missing")));
}

class HeroineRig : public test::GameTest {};

TEST_F(HeroineRig, HerHairAndScarfSwingWhenSheMovesAndStayOutOfHerBody) {
    GameObject& heroine = Instantiate(Resources::Load("Characters/Heroine"));
    // Keeps physics from moving her, so that Translate alone decides where she is.
    heroine.GetComponent<Rigidbody>()->SetIsKinematic(true);
    const std::vector<SwingBone*> springs = heroine.GetComponentsInChildren<SwingBone>();
    ASSERT_EQ(springs.size(), 2u);
    EXPECT_EQ(springs[0]->m_verlet.size(), 13u);  // two side locks and a ponytail
    EXPECT_EQ(springs[1]->m_verlet.size(), 4u);   // the scarf
    const auto& ponytail = springs[0]->m_verlet.back();
    // Measured from her own position, so that running forward does not itself count as swing.
    const Vector3 rest = ponytail.m_currentTail - heroine.transform.Position();

    float swing = 0;
    for (int i = 0; i < 180; ++i) {
        // 3 m/s over 30 frames of 1/60 s carries her 1.5 m; the other 150 frames watch the hair
        // settle after the stop.
        if (i < 30) heroine.transform.Translate({0, 0, 3.0f / 60});  // a short run forward, then a stop
        Frames(1);
        swing = std::max(swing, glm::distance(ponytail.m_currentTail - heroine.transform.Position(), rest));
        for (const SwingBone* s : springs)
            for (const auto& logic : s->m_verlet) {
                ASSERT_TRUE(Finite(logic.m_currentTail));
                // The factor 0.8 leaves some slack, because pulling a tail back onto its bone's
                // length after a push can bring it slightly inside the sphere again.
                for (const auto& collider : s->m_colliderList)
                    EXPECT_GT(glm::distance(logic.m_currentTail, collider.Position), 0.8f * (collider.Radius + s->m_hitRadius));
            }
    }
    EXPECT_GT(swing, 0.02f);
    EXPECT_FALSE(Log::Contains("SwingBone"));  // the shipped rig has no bad bones
}

}  // namespace
}  // namespace kiko
