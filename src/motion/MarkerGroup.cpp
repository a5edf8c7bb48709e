#include "motion/MarkerGroup.h"

namespace kiko {

KIKO_COMPONENT(MarkerGroup);

}  // namespace kiko
