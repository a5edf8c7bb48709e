#pragma once
// A component the scenes hold beside the memory manager; it has no fields and does nothing.

#include "platform/engine/Behaviour.h"

namespace kiko {

class ResourcesTextureOptimization : public Behaviour {
public:
    static void Describe(TypeInfo<ResourcesTextureOptimization>& /*t*/) {}
};

}  // namespace kiko
