#pragma once
// Sphere colliders on a body part (head, chest, hips) that keep the spring bones of a rig out of
// the body. A SwingBone that lists this group converts its colliders to world space once a frame.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

class BoneColliderGroup : public Behaviour {
public:
    /// One sphere: `Offset` in the group object's local space; `Radius` in world units (the
    /// object's scale does not change it). A negative radius is not a sphere and is skipped.
    struct SphereCollider {
        Vector3 Offset{0, 0, 0};
        float Radius = 0.1f;

        static void Describe(TypeInfo<SphereCollider>& t) {
            t.Field("Offset", &SphereCollider::Offset);
            t.Field("Radius", &SphereCollider::Radius);
        }
    };

    std::vector<SphereCollider> Colliders{SphereCollider{}};
    /// Colour of the spheres in an authoring view.
    Color m_gizmoColor{1, 0, 1, 1};

    static void Describe(TypeInfo<BoneColliderGroup>& t) {
        t.Field("Colliders", &BoneColliderGroup::Colliders);
        t.Field("m_gizmoColor", &BoneColliderGroup::m_gizmoColor);
    }
};

}  // namespace kiko
