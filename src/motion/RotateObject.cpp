/*
 * Scales the turn by frame time, so its speed ignores frame rate.
 */
#include "motion/RotateObject.h"

#include "platform/engine/Engine.h"

namespace kiko {

void RotateObject::Update() { transform().Rotate(Vector3(0, Time::deltaTime() * 30, 0)); }

KIKO_COMPONENT(RotateObject);

}  // namespace kiko
