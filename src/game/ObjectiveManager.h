#pragma once
// An optional start panel: shows the stored level's objective; its button instantiates the level.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace kiko {

class ObjectiveManager : public Behaviour {
public:
    /// The objective of each level, by level index, from the level catalogue.
    std::vector<std::string> LevelObjective;
    Ref<Button> ObjectiveButton;
    Ref<Text> Obective;

    static void Describe(TypeInfo<ObjectiveManager>& t) {
        t.Field("ObjectiveButton", &ObjectiveManager::ObjectiveButton);
        t.Field("Obective", &ObjectiveManager::Obective);
        t.Method("LetsStart", &ObjectiveManager::LetsStart);
    }

    void Awake() override;
    /// Starts the stored level from this panel and removes the panel 0.25 s later.
    void LetsStart();
};

}  // namespace kiko
