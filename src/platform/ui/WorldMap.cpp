#include "platform/ui/WorldMap.h"

namespace kiko {

KIKO_COMPONENT(WorldMap);

}  // namespace kiko
