#pragma once
// The level-select menu: a button per level of the level catalogue, made from one prototype
// button when the menu is created and laid out in a grid, unlocked up to the furthest unlocked
// level, whose button is highlighted. A locked level's lock covers its button and catches its
// presses.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"

#include <vector>

namespace kiko {

class LevelManager : public Behaviour {
public:
    /// The lock over each level button, by level index (filled when the menu is created).
    std::vector<Ref<GameObject>> Locks;
    /// The level buttons' images, by level index (filled when the menu is created).
    std::vector<Ref<Image>> Levels;
    /// The inactive prototype of a level button: its label child "Label", its lock child "Lock",
    /// its click calling LevelClicked; it is the first level's place in the grid.
    Ref<GameObject> LevelButton;
    /// Buttons per row, and the distance between two neighbours across and down.
    int Columns = 5;
    Vector2 Spacing{300, 200};
    /// Highlights of the furthest unlocked level, for an even and an odd index.
    Asset<Sprite> SelectedLevel1;
    Asset<Sprite> SelectedLevel2;

    static void Describe(TypeInfo<LevelManager>& t);

    /// Makes a button per level from LevelButton: "Level1", "Level2", ... beside it.
    void Awake() override;
    /// Removes the locks up to the furthest unlocked level and highlights it.
    void OnEnable() override;
    /// Plays level `i`.
    void LevelClicked(int i);
    void BackButtonCLicked();
};

}  // namespace kiko
