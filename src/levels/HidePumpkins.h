#pragma once
// The field-cleaning scene's pumpkins vanishing one by one: whenever enabled, it hides the first
// pumpkin at once and each next one 0.25 s of game time after the one before.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

class HidePumpkins : public Behaviour {
public:
    /// The pumpkins, in the order they vanish.
    std::vector<Ref<GameObject>> Pumpkins;

    static void Describe(TypeInfo<HidePumpkins>& t);
    void OnEnable() override;

private:
    Routine HideOneByOne();
};

}  // namespace kiko
