/*
 * Chooses the camera by scanning the live ones on each call, so no choice is stored that could go
 * stale. Brains add themselves to VirtualCameraRegistry's list when enabled and erase themselves
 * when disabled.
 */
#include "platform/anim/CameraBrain.h"

namespace kiko {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
    if (!IsActiveAndEnabled()) return nullptr;
    VirtualCamera* shown = nullptr;
    // Later entries were enabled more recently, so they win ties.
    for (VirtualCamera* camera : Engine::Current().Service<VirtualCameraRegistry>().Live())
        if (!shown || camera->Priority >= shown->Priority) shown = camera;
    return shown;
}

CameraBrain* CameraBrain::Main() {
    const auto& brains = Engine::Current().Service<VirtualCameraRegistry>().Brains();
    // Brains are appended as they are enabled, so disabling the last hands over to the one before
    // it.
    return brains.empty() ? nullptr : brains.back();
}

VirtualCamera* CameraBrain::Shown() {
    const CameraBrain* brain = Main();
    return brain ? brain->ActiveVirtualCamera() : nullptr;
}

void CameraBrain::OnEnable() { Engine::Current().Service<VirtualCameraRegistry>().m_brains.push_back(this); }

void CameraBrain::OnDisable() { std::erase(Engine::Current().Service<VirtualCameraRegistry>().m_brains, this); }

KIKO_COMPONENT(CameraBrain);

}  // namespace kiko
