#pragma once
// The lost-pet level: the pet runs off, the heroine finds it and they go home together; the home
// trigger (Level4CollissionDetector) ends the level once the pet is found.

#include "platform/engine/Behaviour.h"

namespace kiko {

class Level4 : public Behaviour {
public:
    /// The live setup component, set on creation and never cleared (a destroyed one reads empty).
    static inline Ref<Level4> Instance;
    /// The closing cutscene.
    Ref<GameObject> Level4End;
    /// The home destination, inactive until the pet is found.
    Ref<GameObject> Home;
    /// The pet.
    Ref<GameObject> Dog;

    static void Describe(TypeInfo<Level4>& t);
    /// On creation: registers and shows the objective.
    void Awake() override;
};

}  // namespace kiko
