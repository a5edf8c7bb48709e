#include "platform/render/Camera.h"

namespace kiko {

KIKO_COMPONENT(Camera);

}  // namespace kiko
