/*
 * Registers the component; its fields are described in the header.
 */
#include "motion/BoneColliderGroup.h"

namespace kiko {

KIKO_COMPONENT(BoneColliderGroup);

}  // namespace kiko
