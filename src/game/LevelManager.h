#pragma once
// The level-select menu: a button per level, unlocked up to the furthest unlocked level, whose
// button is highlighted. A locked level's lock covers its button and catches its presses.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"

#include <vector>

namespace kiko {

class LevelManager : public Behaviour {
public:
    /// The lock over each level button, by level index.
    std::vector<Ref<GameObject>> Locks;
    /// The level buttons' images, by level index.
    std::vector<Ref<Image>> Levels;
    /// Highlights of the furthest unlocked level, for an even and an odd index.
    Asset<Sprite> SelectedLevel1;
    Asset<Sprite> SelectedLevel2;

    static void Describe(TypeInfo<LevelManager>& t);

    /// Removes the locks up to the furthest unlocked level and highlights it.
    void OnEnable() override;
    /// Plays level `i`.
    void LevelClicked(int i);
    void BackButtonCLicked();
};

}  // namespace kiko
