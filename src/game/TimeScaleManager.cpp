/*
 * Registers the component type and adds no behaviour of its own.
 */
#include "game/TimeScaleManager.h"

#include "platform/engine/Engine.h"

namespace kiko {

KIKO_COMPONENT(TimeScaleManager);

}  // namespace kiko
