/*
 * Schedules its own object's delayed destruction each time it is enabled.
 */
#include "story/Destroyer.h"

#include "platform/engine/Engine.h"

namespace kiko {

void Destroyer::OnEnable() { Destroy(&gameObject(), 1.0); }

KIKO_COMPONENT(Destroyer);

}  // namespace kiko
