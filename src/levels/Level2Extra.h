#pragma once
// A copy of `Stones` laid at this object's place whenever it is enabled (the apple-tree level's
// scattered stones).

#include "platform/engine/Behaviour.h"

namespace kiko {

class Level2Extra : public Behaviour {
public:
    /// The object copied.
    Ref<GameObject> Stones;

    static void Describe(TypeInfo<Level2Extra>& t);
    /// Instantiates a copy of `Stones` at this position with the rotation of `Stones`.
    void OnEnable() override;
};

}  // namespace kiko
