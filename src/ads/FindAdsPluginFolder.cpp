/*
 * Registers the marker component, which adds nothing to Behaviour.
 */
#include "ads/FindAdsPluginFolder.h"

namespace kiko {

KIKO_COMPONENT(FindAdsPluginFolder);

}  // namespace kiko
