#pragma once
// Something the window draws. Headless, what the game can see of it is whether it is enabled.

#include "platform/engine/Behaviour.h"

namespace kiko {

class MeshRenderer : public Behaviour {};

}  // namespace kiko
