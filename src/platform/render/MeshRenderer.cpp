#include "platform/render/MeshRenderer.h"

namespace kiko {

KIKO_COMPONENT(MeshRenderer);

}  // namespace kiko
