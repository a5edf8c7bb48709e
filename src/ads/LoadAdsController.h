#pragma once
// Creates the ad controller's object from its template once per process: the first loader to
// wake does it, the loaders of later scenes do nothing.

#include "platform/engine/Behaviour.h"

#include <string>

namespace kiko {

class LoadAdsController : public Behaviour {
public:
    /// Resource path of the template with the ad controller and its companions; "" creates none.
    std::string AdsPrefab;
    /// What lasts as long as the app, put back as at process start at every engine's start
    /// (the folder's state reset); the names below are its members.
    struct ProcessState {
        /// The template has been instantiated in this process.
        bool isSpawned = false;
    };
    static ProcessState processState;
    static inline bool& isSpawned = processState.isSpawned;

    static void Describe(TypeInfo<LoadAdsController>& t) { t.Field("AdsPrefab", &LoadAdsController::AdsPrefab); }

    /// Instantiates AdsPrefab at the root of the scene unless that was done already.
    void Awake() override;
};

}  // namespace kiko
