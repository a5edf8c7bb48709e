#pragma once
// The lost-pet level's home trigger: once the pet has been found, the heroine arriving ends the
// level (no ad break).

#include "levels/DogAI.h"
#include "levels/LevelSteps.h"

namespace kiko {

class Level4CollissionDetector : public levels::ObjectiveTrigger {
public:
    /// The pet, whose state says whether it was found.
    Ref<DogAI> AI;

    static void Describe(TypeInfo<Level4CollissionDetector>& t);

private:
    void Reached() override;
};

}  // namespace kiko
