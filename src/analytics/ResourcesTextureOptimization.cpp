/*
 * Hands the component type, which has no fields, to `KIKO_COMPONENT`.
 */
#include "analytics/ResourcesTextureOptimization.h"

namespace kiko {

KIKO_COMPONENT(ResourcesTextureOptimization);

}  // namespace kiko
