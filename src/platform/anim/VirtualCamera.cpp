#include "platform/anim/VirtualCamera.h"

namespace kiko {

void VirtualCamera::OnEnable() { Engine::Current().Service<VirtualCameraRegistry>().m_live.push_back(this); }

void VirtualCamera::OnDisable() { std::erase(Engine::Current().Service<VirtualCameraRegistry>().m_live, this); }

KIKO_COMPONENT(VirtualCamera);

}  // namespace kiko
