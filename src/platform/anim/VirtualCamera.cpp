/*
 * Lists each camera with the registry while it is enabled, and after each frame's animation moves
 * those with a Follow target to their offset from it.
 */
#include "platform/anim/VirtualCamera.h"

namespace kiko {

void VirtualCamera::OnEnable() { Engine::Current().Service<VirtualCameraRegistry>().m_live.push_back(this); }

void VirtualCamera::OnDisable() { std::erase(Engine::Current().Service<VirtualCameraRegistry>().m_live, this); }

void VirtualCamera::LateUpdate() {
    const Transform* target = Follow.Get();
    if (!target) return;
    // Only the yaw is kept, so a target that pitches or rolls doesn't swing the camera.
    const Quaternion heading = math::Euler({0, target->EulerAngles().y, 0});
    transform().SetPosition(target->Position() + heading * followOffset);
}

KIKO_COMPONENT(VirtualCamera);

}  // namespace kiko
