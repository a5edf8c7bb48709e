#pragma once
// App-open ads shown when the player comes back to the game.

namespace kiko {

class AppOpenAdManager {
public:
    /// The next resume comes back from a full-screen ad of the ad controller: it shows no app-open ad.
    static inline bool ResumeFromAds = false;
};

}  // namespace kiko
