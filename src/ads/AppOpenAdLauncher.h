#pragma once
// Starts the first app-open load and offers an app-open ad each time the player comes back to
// the game, unless they come back from one of the ad controller's full-screen ads.

#include "shared/Singleton.h"

namespace kiko {

class AppOpenAdLauncher : public Singleton<AppOpenAdLauncher> {
public:
    static void Describe(TypeInfo<AppOpenAdLauncher>& /*t*/) {}

    /// Keeps the launcher across scene loads and loads the first app-open ad.
    void AwakeOpen();
    void OnApplicationPause(bool pause) override;
};

}  // namespace kiko
