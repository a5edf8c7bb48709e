#pragma once
// A marker with no behaviour: it lets the editor locate the ad plug-in's folder.

#include "platform/engine/Behaviour.h"

namespace kiko {

class FindAdsPluginFolder : public Behaviour {};

}  // namespace kiko
