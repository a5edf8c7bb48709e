/*
 * Registers AnalyticsManager as a component; its operations are empty bodies in the header.
 */
#include "analytics/AnalyticsManager.h"

namespace kiko {

KIKO_COMPONENT(AnalyticsManager);

}  // namespace kiko
