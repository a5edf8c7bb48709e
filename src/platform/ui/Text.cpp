#include "platform/ui/Text.h"

namespace kiko {

KIKO_COMPONENT(Text);

}  // namespace kiko
