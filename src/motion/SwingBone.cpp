/*
 * Swings chains of bones by moving one simulated tail point per bone and turning the bone to face
 * it. Setup walks down from each root and lists the bones that have a direction and a length, a
 * parent ahead of its children; LateUpdate then gathers the colliders in world space and steps the
 * list from front to back. That order matters: each step returns the bone's new placement, and its
 * children start from it in the same frame. Between frames the motion lives in the two stored
 * tails, whose difference serves as velocity.
 */
#include "motion/SwingBone.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace kiko {
namespace {

constexpr float kLeafTail = 0.07f;  // how far a leaf's tail sticks out along its last segment

// A vector no longer than 0.00001 gives zero instead of a division by almost nothing, and so does
// one with a NaN length, because the comparison is then false.
Vector3 Normalize(const Vector3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vector3(0, 0, 0);
}

glm::mat4 LocalMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1);
    return m;
}

/// The placement of `t` from its cached world values (identity for no transform).
SwingBone::BoneFrame WorldFrame(const Transform* t) {
    if (!t) return {};
    return {t->LocalToWorldMatrix(), t->Rotation(), t};
}

}  // namespace

// ---- VRMSpringBoneLogic -------------------------------------------------------------------

SwingBone::VRMSpringBoneLogic::VRMSpringBoneLogic(const Transform* center, Transform& transform,
                                                  const Vector3& localChildPosition)
    : m_transform(transform),
      m_length(glm::length(localChildPosition)),
      m_localRotation(transform.LocalRotation()),
      m_boneAxis(Normalize(localChildPosition)) {
    const Vector3 world = transform.TransformPoint(localChildPosition);
    m_currentTail = center ? center->InverseTransformPoint(world) : world;
    m_prevTail = m_currentTail;
}

Vector3 SwingBone::VRMSpringBoneLogic::Tail() const { return m_transform->TransformPoint(m_boneAxis * m_length); }

Quaternion SwingBone::VRMSpringBoneLogic::ParentRotation() const {
    const Transform* parent = m_transform->Parent();
    return parent ? parent->Rotation() : math::Identity();
}

void SwingBone::VRMSpringBoneLogic::Update(const Transform* center, float stiffnessForce, float dragForce,
                                           const Vector3& external, const std::vector<SphereCollider>& colliders) {
    Transform& bone = m_transform.Require();
    Update(bone, WorldFrame(bone.Parent()), center, stiffnessForce, dragForce, external, colliders);
}

SwingBone::BoneFrame SwingBone::VRMSpringBoneLogic::Update(Transform& bone, const BoneFrame& parent,
                                                           const Transform* center, float stiffnessForce,
                                                           float dragForce, const Vector3& external,
                                                           const std::vector<SphereCollider>& colliders) {
    const Vector3 localPosition = bone.LocalPosition();
    const Vector3 head(parent.matrix * glm::vec4(localPosition, 1));
    // Both tails pass through the centre's present placement, so its own travel cancels out of
    // their difference: if the centre moved 1 unit along x since the last step, both points shift
    // by 1 and the velocity is unchanged.
    const Vector3 currentTail = center ? center->TransformPoint(m_currentTail) : m_currentTail;
    const Vector3 prevTail = center ? center->TransformPoint(m_prevTail) : m_prevTail;

    // Verlet: inertia less drag, plus the pull back to the animated direction and the outer force.
    const Quaternion rest = parent.rotation * m_localRotation;
    // With the tail 0.1 ahead of its previous place and a drag of 0.4, inertia carries it 0.06
    // further. LateUpdate has already multiplied the two forces by the frame time, so they are
    // added as plain distances.
    Vector3 nextTail =
        currentTail + (currentTail - prevTail) * (1.0f - dragForce) + rest * m_boneAxis * stiffnessForce + external;
    nextTail = head + Normalize(nextTail - head) * m_length;
    nextTail = Collision(colliders, nextTail, head);

    m_prevTail = center ? center->InverseTransformPoint(currentTail) : currentTail;
    m_currentTail = center ? center->InverseTransformPoint(nextTail) : nextTail;

    // Turn the animated pose so that the bone points at its new tail.
    const Quaternion world = math::FromToRotation(rest * m_boneAxis, nextTail - head) * rest;
    const Quaternion local = glm::normalize(glm::inverse(parent.rotation) * world);
    bone.SetLocalRotation(local);
    return {parent.matrix * LocalMatrix(localPosition, local, bone.LocalScale()), parent.rotation * local, &bone};
}

Vector3 SwingBone::VRMSpringBoneLogic::Collision(const std::vector<SphereCollider>& colliders, Vector3 nextTail,
                                                 const Vector3& head) const {
    // Colliders act in list order, each on the tail as the one before left it. With radii of 0.02
    // and 0.1 the limit r is 0.12, and the squared distance is compared with 0.0144, which spares
    // a square root. After a push the tail is put back at bone length, so length has the last word
    // over clearance.
    for (const SphereCollider& collider : colliders) {
        const float r = Radius + collider.Radius;
        const Vector3 offset = nextTail - collider.Position;
        if (glm::dot(offset, offset) <= r * r) {
            // A tail exactly at the centre has no way out (zero normal) and stays where it is.
            const Vector3 pushed = collider.Position + Normalize(offset) * r;
            nextTail = head + Normalize(pushed - head) * m_length;
        }
    }
    return nextTail;
}

// ---- SwingBone ----------------------------------------------------------------------------

void SwingBone::Describe(TypeInfo<SwingBone>& t) {
    t.Field("m_comment", &SwingBone::m_comment);
    t.Field("m_drawGizmo", &SwingBone::m_drawGizmo);
    t.Field("m_gizmoColor", &SwingBone::m_gizmoColor);
    t.Field("m_stiffnessForce", &SwingBone::m_stiffnessForce);
    t.Field("m_gravityPower", &SwingBone::m_gravityPower);
    t.Field("m_gravityDir", &SwingBone::m_gravityDir);
    t.Field("m_dragForce", &SwingBone::m_dragForce);
    t.Field("m_center", &SwingBone::m_center);
    t.Field("RootBones", &SwingBone::RootBones);
    t.Field("m_hitRadius", &SwingBone::m_hitRadius);
    t.Field("ColliderGroups", &SwingBone::ColliderGroups);
}

void SwingBone::Awake() { Setup(false); }

std::vector<Transform*> SwingBone::GetChildren(const Transform& parent) {
    std::vector<Transform*> children;
    children.reserve(static_cast<std::size_t>(parent.ChildCount()));
    for (int i = 0; i < parent.ChildCount(); ++i) children.push_back(&parent.GetChild(i));
    return children;
}

// A forced or first setup takes the pose as it stands for the rest pose. Either way the old
// entries go, and the swing with them: new tails start with no velocity.
void SwingBone::Setup(bool force) {
    if (force || !m_initialLocalRotationMap) {
        m_initialLocalRotationMap.emplace();
    } else {
        // Back to the captured pose first, so the springs' own turns do not become the rest pose.
        for (const auto& [bone, rotation] : *m_initialLocalRotationMap)
            if (Transform* t = bone.Get()) t->SetLocalRotation(rotation);
        m_initialLocalRotationMap->clear();
    }
    m_verlet.clear();

    // The whole subtree is recorded, including bones that get no spring entry, so that a later
    // setup can restore them too.
    const std::function<void(Transform&)> capture = [&](Transform& t) {
        m_initialLocalRotationMap->emplace_back(t, t.LocalRotation());
        for (int i = 0; i < t.ChildCount(); ++i) capture(t.GetChild(i));
    };
    for (std::size_t i = 0; i < RootBones.size(); ++i) {
        Transform* root = RootBones[i].Get();
        if (!root) {
            if (!m_setupReported)
                Log::Warning(fmt::format("SwingBone on '{}': root bone {} is missing and is skipped",
                                         gameObject().Path(), i));
            continue;
        }
        capture(*root);
        SetupRecursive(m_center.Get(), *root);
    }
    m_frames.assign(m_verlet.size(), BoneFrame{});
    // LateUpdate calls Setup again every frame while no entry comes out of it; this flag keeps the
    // warnings from repeating.
    m_setupReported = true;
}

// Only the first child sets the bone's direction, though each child is visited. A leaf has no
// child, so the line from its parent is continued through it for 0.07 units; a leaf lying on its
// parent gets a zero direction and ends up without length.
void SwingBone::SetupRecursive(const Transform* center, Transform& parent, int parentEntry) {
    Vector3 localChildPosition(0, 0, 0);
    bool hasDirection = true;
    if (parent.ChildCount() > 0) {
        const Transform& child = parent.GetChild(0);
        localChildPosition = child.LocalPosition() * child.LossyScale();
    } else if (const Transform* grand = parent.Parent()) {
        const Vector3 d = Normalize(parent.Position() - grand->Position());
        localChildPosition = parent.InverseTransformPoint(parent.Position() + d * kLeafTail);
    } else {
        hasDirection = false;  // a lone root: no segment to extend
    }

    // A skipped bone passes -1 on, so its children take their parent's placement from the
    // hierarchy. The parent is kept as an index because growing the vector can move its elements,
    // which would break a pointer.
    int entry = -1;
    if (hasDirection && glm::length(localChildPosition) > 0.00001f) {
        entry = static_cast<int>(m_verlet.size());
        m_verlet.emplace_back(center, parent, localChildPosition);
        m_verlet.back().m_parent = parentEntry;
    } else if (!m_setupReported) {
        Log::Warning(fmt::format("SwingBone on '{}': bone '{}' has no length and is skipped", gameObject().Path(),
                                 parent.Owner().Path()));
    }
    for (Transform* child : GetChildren(parent)) SetupRecursive(center, *child, entry);
}

void SwingBone::LateUpdate() {
    if (m_verlet.empty()) {
        if (RootBones.empty()) return;
        Setup(false);
    }

    m_colliderList.clear();
    for (std::size_t i = 0; i < ColliderGroups.size(); ++i) {
        const BoneColliderGroup* group = ColliderGroups[i].Get();
        if (!group) {
            if (!std::exchange(m_missingGroupReported, true))
                Log::Warning(fmt::format("SwingBone on '{}': collider group {} is missing and is skipped",
                                         gameObject().Path(), i));
            continue;
        }
        for (const BoneColliderGroup::SphereCollider& collider : group->Colliders) {
            // Written as a negation so that a NaN radius is caught as well; a test for less than
            // zero would let it through.
            if (!(collider.Radius >= 0)) {
                if (!std::exchange(m_badRadiusReported, true))
                    Log::Warning(fmt::format("SwingBone on '{}': a collider of '{}' has radius {} and is skipped",
                                             gameObject().Path(), group->gameObject().Path(), collider.Radius));
                continue;
            }
            m_colliderList.push_back({group->transform().TransformPoint(collider.Offset), collider.Radius});
        }
    }

    const float dt = Time::deltaTime();
    // Forces scale with the frame time, drag does not: at 0.02 seconds a stiffness of 1 pulls by
    // 0.02, while m_dragForce applies whole in each step.
    const float stiffness = m_stiffnessForce * dt;
    const Vector3 external = m_gravityDir * (m_gravityPower * dt);
    const Transform* center = m_center.Get();
    if (m_frames.size() != m_verlet.size()) m_frames.assign(m_verlet.size(), BoneFrame{});  // the list was edited
    for (std::size_t i = 0; i < m_verlet.size(); ++i) {
        VRMSpringBoneLogic& logic = m_verlet[i];
        logic.Radius = m_hitRadius;
        Transform* bone = logic.m_transform.Get();
        if (!bone) {
            m_frames[i] = {};
            continue;
        }
        // The parent's entry was stepped just before (parents come first); reuse its placement
        // while it is still this bone's parent, else read the hierarchy.
        const Transform* parent = bone->Parent();
        const auto p = static_cast<std::size_t>(logic.m_parent);
        // Entries from i onward have not been stepped in this pass, so p must lie below i. If the
        // parent's entry lost its bone and this bone now has no parent, both pointers are null and
        // match; the blank frame is then the same identity that WorldFrame gives for no parent.
        const bool cached = logic.m_parent >= 0 && p < i && m_frames[p].bone == parent;
        const BoneFrame parentFrame = cached ? m_frames[p] : WorldFrame(parent);
        m_frames[i] = logic.Update(*bone, parentFrame, center, stiffness, m_dragForce, external, m_colliderList);
    }
}

KIKO_COMPONENT(SwingBone);

}  // namespace kiko
