#pragma once
// Springy secondary motion for chains of bones (hair, a scarf, a skirt) on top of a character's
// animation. Each bone's tail is a point moved by a Verlet step under stiffness (pulled back to
// the animated direction), drag and an external force (gravity), kept at the bone's length from
// its head, pushed out of the sphere colliders of the listed BoneColliderGroups, and turned into
// the bone's rotation. Runs in LateUpdate, after the animation phase has posed the rig.
//
// Bad rigs never put a NaN into the pose: a bone without length (its child sits on its head, or a
// leaf root has no direction to extend), a missing root, a missing collider group and a collider
// with a negative radius are skipped, each with one warning line.

#include "motion/BoneColliderGroup.h"
#include "platform/engine/Behaviour.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiko {

class SwingBone : public Behaviour {
public:
    /// A collider in world space, as shared by every bone in one frame.
    struct SphereCollider {
        Vector3 Position{0, 0, 0};
        float Radius = 0;
    };

    /// Where a bone is in the world after its step: its local-to-world matrix and world rotation.
    /// Children read their parent's frame from here instead of walking the hierarchy again.
    struct BoneFrame {
        glm::mat4 matrix{1.0f};
        Quaternion rotation{1, 0, 0, 0};
        const Transform* bone = nullptr;  // whose frame this is; null when the bone is gone
    };

    /// The spring state of one bone.
    class VRMSpringBoneLogic {
    public:
        /// A bone whose tail lies at `localChildPosition` in its own space; tails are kept in
        /// `center`'s space when given, else in world space.
        VRMSpringBoneLogic(const Transform* center, Transform& transform, const Vector3& localChildPosition);

        Ref<Transform> m_transform;
        float m_length = 0;
        Vector3 m_currentTail{0, 0, 0};
        Vector3 m_prevTail{0, 0, 0};
        Vector3 m_localDir{0, 0, 0};  // unused
        Quaternion m_localRotation{1, 0, 0, 0};
        Vector3 m_boneAxis{0, 0, 0};
        /// The tail's collision radius, set before each step.
        float Radius = 0;
        /// Index in the owner's list of the entry for this bone's parent, or -1 when the parent
        /// is not a spring bone of the same owner.
        int m_parent = -1;

        [[nodiscard]] Transform* Head() const { return m_transform.Get(); }
        /// The tail's world position as the bone stands now.
        [[nodiscard]] Vector3 Tail() const;
        [[nodiscard]] Quaternion LocalRotation() const { return m_localRotation; }
        /// The parent's world rotation, or the identity for a root.
        [[nodiscard]] Quaternion ParentRotation() const;

        /// One step, reading the parent's placement from the hierarchy.
        void Update(const Transform* center, float stiffnessForce, float dragForce, const Vector3& external,
                    const std::vector<SphereCollider>& colliders);
        /// One step of the bone `bone` (this entry's transform) under a parent placed at `parent`;
        /// returns the bone's new placement.
        BoneFrame Update(Transform& bone, const BoneFrame& parent, const Transform* center, float stiffnessForce,
                         float dragForce, const Vector3& external, const std::vector<SphereCollider>& colliders);

    private:
        [[nodiscard]] Vector3 Collision(const std::vector<SphereCollider>& colliders, Vector3 nextTail,
                                        const Vector3& head) const;
    };

    std::string m_comment;
    bool m_drawGizmo = false;
    Color m_gizmoColor{1, 0, 1, 1};
    /// Pull toward the animated direction, per second.
    float m_stiffnessForce = 1;
    /// Strength of the external force along m_gravityDir (world space), per second.
    float m_gravityPower = 0;
    Vector3 m_gravityDir{0, -1, 0};
    /// Share of the previous velocity removed each step: 0 keeps all, 1 removes all.
    float m_dragForce = 0.4f;
    /// Optional frame whose local space holds the tails (so the rig's own travel adds no swing).
    Ref<Transform> m_center;
    std::vector<Ref<Transform>> RootBones;
    /// Local rotations of every bone under the roots, captured at setup (absent before the first).
    std::optional<std::vector<std::pair<Ref<Transform>, Quaternion>>> m_initialLocalRotationMap;
    /// Collision radius of every tail.
    float m_hitRadius = 0.02f;
    std::vector<Ref<BoneColliderGroup>> ColliderGroups;
    /// One entry per bone under the roots, parents before children.
    std::vector<VRMSpringBoneLogic> m_verlet;
    /// The groups' colliders in world space, rebuilt every frame.
    std::vector<SphereCollider> m_colliderList;

    static void Describe(TypeInfo<SwingBone>& t);

    /// Builds the bone list; `force` forgets the captured rotations instead of restoring them.
    void Setup(bool force);
    /// Adds the entry of `parent` (whose own parent's entry is `parentEntry`), then its children's.
    void SetupRecursive(const Transform* center, Transform& parent, int parentEntry = -1);
    /// The children of `parent` in order.
    [[nodiscard]] static std::vector<Transform*> GetChildren(const Transform& parent);

    void Awake() override;
    /// The springs' step, after the frame's animation.
    void LateUpdate() override;

private:
    std::vector<BoneFrame> m_frames;  // this frame's placements, by entry
    bool m_setupReported = false;     // the first setup reported its bad bones
    bool m_missingGroupReported = false;
    bool m_badRadiusReported = false;
};

}  // namespace kiko
