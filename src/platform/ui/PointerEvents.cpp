#include "platform/ui/PointerEvents.h"

namespace kiko {

KIKO_COMPONENT(PointerEvents);

}  // namespace kiko
