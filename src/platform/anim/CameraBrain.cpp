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

KIKO_COMPONENT(CameraBrain);

}  // namespace kiko
