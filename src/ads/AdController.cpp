#include "ads/AdController.h"

namespace kiko {

KIKO_COMPONENT(AdController);

}  // namespace kiko
