/*
 * Keeps the shared list of enabled virtual cameras, moves each camera with its target and works
 * out where it looks. OnEnable adds the camera to the registry and OnDisable erases it, so the
 * list holds plain pointers only for cameras between those two calls. LateUpdate sets the position
 * from which ViewRotation then aims. A separate check on read data reports a cutscene camera that
 * nothing places or aims.
 */
#include "platform/anim/VirtualCamera.h"

#include "platform/anim/Timeline.h"

namespace kiko {

namespace {

void CheckPlacement(const VirtualCamera& camera, ReadContext& c) {
    if (camera.Follow || camera.LookAt) return;
    const Transform& own = camera.transform();
    if (own.LocalPosition() != Vector3(0) || own.LocalRotation() != Quaternion(1, 0, 0, 0)) return;
    // The walk starts at the parent, so a timeline on the camera's own object does not count. A
    // camera with no timeline above it passes.
    for (const Transform* up = own.Parent(); up; up = up->Parent()) {
        const auto* cutscene = up->Owner().GetComponent<Timeline>();
        if (!cutscene) continue;
        for (const TimelineTrack& track : cutscene->tracks)
            if (track.kind == TimelineTrack::Kind::Camera && track.camera.Get() == &own) return;
        c.Fail("a cutscene camera with a \"position\", a \"LookAt\" target or a camera track that moves it "
               "(without, it shows the world from its origin)");
    }
}

}  // namespace

void VirtualCamera::Describe(TypeInfo<VirtualCamera>& t) {
    t.Field("Priority", &VirtualCamera::Priority);
    t.Field("Follow", &VirtualCamera::Follow);
    t.Field("LookAt", &VirtualCamera::LookAt);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Validate(&CheckPlacement);
}

void VirtualCamera::OnEnable() { Engine::Current().Service<VirtualCameraRegistry>().m_live.push_back(this); }

void VirtualCamera::OnDisable() { std::erase(Engine::Current().Service<VirtualCameraRegistry>().m_live, this); }

Quaternion VirtualCamera::ViewRotation() const {
    if (const Transform* target = LookAt.Get()) {
        const Vector3 towards = target->Position() - transform().Position();
        // Closer than this there is no usable direction to turn towards.
        if (glm::length(towards) > 1e-4f) return math::LookRotation(towards);
    }
    return transform().Rotation();
}

void VirtualCamera::LateUpdate() {
    const Transform* target = Follow.Get();
    if (!target) return;
    // Only the yaw is kept, so a target that leans or looks down does not tilt the offset.
    const Quaternion heading = math::Euler({0, target->EulerAngles().y, 0});
    transform().SetPosition(target->Position() + heading * followOffset);
}

KIKO_COMPONENT(VirtualCamera);

}  // namespace kiko
