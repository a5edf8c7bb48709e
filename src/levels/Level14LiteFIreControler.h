#pragma once
// The fire level's staged minigame, on the object the home trigger activates. Three stages, in
// the level's state: rubbing (drags on the rubbing area fill the fire gauge, about 5 s of rubbing,
// while the staged heroine's animation runs only as long as the finger moves); skewering (a marker
// bounces along its bar, slow near the ends and fast across the middle, and the skewer button
// succeeds with the marker from 0.35 to 0.65, else it is gone for 0.25 s with the marker frozen);
// cooking (drags fill the cooking gauge and turn the food) until the closing cutscene plays.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace kiko {

class level14;

class Level14LiteFIreControler : public Behaviour {
public:
    /// The fire gauge, 0 to 1.
    Ref<Image> LitFireFiller;
    /// The rubbing area (first stage).
    Ref<GameObject> LitFireControls;
    /// The skewer button with its marker bar (second stage).
    Ref<GameObject> PutFoodOnRoadControls;
    /// The cooking drag area (third stage).
    Ref<GameObject> CookFoodControls;
    /// The staged heroine's animation: enabled only while she rubs; triggers "StickIn", "PutIn", "Miss".
    Ref<Animator> Player;
    /// The fire effect.
    Ref<GameObject> FireVfx;
    /// The marker bar of the second stage, 0 to 1.
    Ref<Slider> AutoFill;
    /// The cooking gauge, 0 to 1.
    Ref<Image> CookFoodFiller;
    /// The camera of each stage.
    Ref<GameObject> LitFireCam;
    Ref<GameObject> PutFoodOnRodeCam;
    Ref<GameObject> CookFoodCam;
    /// A finger is down on the rubbing area.
    bool isPointerDown = false;
    /// The marker's direction: true while it moves towards 0.
    bool increase = false;
    /// Freezes the marker while an attempt plays out.
    bool Stop = false;
    /// The skewer and the meat.
    Ref<GameObject> Bar_BQ_Stick;
    Ref<GameObject> Bird_Meat;
    /// The skewered food, turned while cooking.
    Ref<Transform> Food;

    static void Describe(TypeInfo<Level14LiteFIreControler>& t);

    /// The minigame starts: the fire gauge empty, the skewer and the meat hidden, and the staged
    /// heroine frozen 2.2 s later until she is made to rub.
    void OnEnable() override;
    /// The stationary finger's freeze and the end of the rubbing; the marker; the end of the cooking.
    void Update() override;

    /// A finger went down on the rubbing area.
    void PointerDown();
    /// A drag event on the rubbing or the cooking area.
    void OnDragListener();
    /// A drag on either area ended.
    void OnDrageStop();
    /// The skewer button.
    void PutRodeInFood();
    /// Freezes the staged heroine's animation.
    void TurnOfAnimator();

private:
    void EndRubbing(level14& level);
    void MoveMarker();
    /// After a miss: 0.25 s later the marker moves again and the button is back.
    Routine RetryAfterMiss();
    /// After a hit: the cooking camera and food, the ad break, then the cooking controls.
    Routine StartCooking();
};

}  // namespace kiko
