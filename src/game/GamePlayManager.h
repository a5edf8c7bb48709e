#pragma once
// The gameplay scene's controller: instantiates the stored level, spawns the heroine at the
// level's start point with the right HUD, pauses the game, and holds the scene's shared HUD
// pieces, cameras and controls that level scripts switch.

#include "game/SpawnPoints.h"
#include "platform/engine/Behaviour.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/Text.h"
#include "shared/LevelCatalogue.h"

#include <functional>
#include <vector>

namespace kiko {

class GamePlayManager : public Behaviour {
public:
    Ref<ThirdPersonGameController> GameController;
    /// One start point per level index, filled from the level catalogue when the scene loads.
    std::vector<SpawnPoints> LevelStartPoints;
    Ref<GameObject> Hud;
    Ref<GameObject> KickBoxingHud;
    Ref<GameObject> JoyStick;
    Ref<GameObject> JoyStickTutorial;
    Ref<GameObject> Jump;
    Ref<GameObject> JumpTutorial;
    Ref<GameObject> Map;
    Ref<GameObject> LivesWedgit;
    std::vector<Ref<GameObject>> Lives;
    Ref<GameObject> MapTutorial;
    Ref<Text> MapIdicator;
    Ref<GameObject> PluckFruitController;
    Ref<GameObject> TPSCam;
    Ref<GameObject> TPSCam2;
    Ref<GameObject> TPSCam3;
    Ref<GameObject> TPSCam4;
    Ref<GameObject> Brain;
    Ref<GameObject> Door;
    Ref<GameObject> TouchToRun;
    Ref<GameObject> RunButton;
    Ref<GameObject> SprintButton;
    Ref<GameObject> KickBoxingPause;
    static inline Ref<GamePlayManager> Instance;
    /// What the gameplay scene asks of the levels above this folder, filled at every engine's
    /// start: the fighters' names on the fight HUD (`hud` is KickBoxingHud), and the fish level's
    /// part of the food's throw (`landed`: false as the heroine throws, true as the food lands).
    static inline std::function<void(GameObject& hud, const LevelRecord& record)> showFighters;
    static inline std::function<void(bool landed)> fishFoodThrown;
    Ref<GameObject> PauseButton;
    Ref<GameObject> ThowFishFood;

    static void Describe(TypeInfo<GamePlayManager>& t);

    /// Starts the gameplay music, registers, and instantiates the stored level one frame later.
    void Awake() override;
    /// After a 0 s wait: reports `started` and instantiates "Levels/" + the level's template.
    Routine InstantiateLevel(int Number);
    /// Spawns the heroine for the stored level (when its opening cutscene ends).
    void StartGamePlay();
    /// The spawn and HUD switch for start point `t`.
    void EnableController(const Ref<Transform>& t);
    /// Pauses: the HUD goes and the pause menu opens (the menu holds game time stopped).
    void PauseButtonClicked();
    /// The fish level's throw button: the heroine throws the food, and 1 s later the fish come.
    void throwButtonClicked();
    /// The throw's second half, 1 s of game time after the button.
    Routine Throw();
    /// Shows the first `lives` icons of `Lives` (the bridge run's lives left) and hides the others.
    void UpdateLives(int lives);

    /// The HUD the stored level plays on: the fight HUD for a fight, else the walking HUD.
    [[nodiscard]] GameObject& PlayHud() const;
    /// Writes `text` into the objective panel and shows it (it types out again); it becomes the
    /// current objective.
    void ShowObjective(const std::string& text);
    /// Shows the current objective again (play resumed); nothing when the level wrote none.
    void ShowCurrentObjective();

private:
    /// Writes the fighters' names of the level into the fight HUD.
    void ShowFighters(const LevelRecord& record);

    /// The objective the level wrote last.
    std::string CurrentObjective;
};

}  // namespace kiko
