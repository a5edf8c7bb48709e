/*
 * Orbits the rig in steps scaled by frame time, a third of a degree per Update at 60 frames per
 * second.
 */
#include "motion/CameraRotationScript.h"

#include "platform/engine/Engine.h"

namespace kiko {

void CameraRotationScript::Update() {
    if (!B_cam->IsLive(*V_cam)) return;
    transform().RotateAround(RotateAround->Position(), math::up, Time::deltaTime() * 20);
}

KIKO_COMPONENT(CameraRotationScript);

}  // namespace kiko
