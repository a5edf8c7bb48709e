#pragma once
// The hit-and-dig panel (GamePlayManager.PluckFruitController): a marker sweeps along a timing
// bar, and each tap of the hit button adds to a progress image by how near the bar's centre it
// landed. A full image completes the stage: at the apple tree the apples fall and one is picked
// up; at the key's and the treasure's spots what was dug out is picked up. The level is told
// apart by the stored level index; the panel is activated by the level and deactivates itself.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace kiko {

class Animator;

class Level2HudController : public Behaviour {
public:
    /// The timing bar, 0 to 1; its value is the marker.
    Ref<Slider> HitTime;
    /// The progress, 0 to 1.
    Ref<Image> HitsRequired;
    /// The hit button, whose click calls HitNow.
    Ref<GameObject> HitButton;
    /// The marker's direction: true while it moves up.
    bool increase = true;
    /// True from a tap until the panel takes the next one.
    bool Hit = false;

    static void Describe(TypeInfo<Level2HudController>& t);

    /// Resets the marker's direction and the progress, hides the shelter at the tree, and gives
    /// the heroine the standing move set.
    void Start() override;
    /// Moves the marker while no tap plays and the level is at its hitting or digging stage.
    void Update() override;
    /// The heroine's walking move set again.
    void OnDisable() override;

    /// The hit button: classifies the marker, adds progress and plays the stroke.
    void HitNow();
    /// The dug-out key or treasure picked up; ends the treasure level at once.
    void PickKey();
    /// The way back to the shelter, once the apples are down: one is picked up and carried.
    void ShowNewDestination();

private:
    /// After `wait` s: the controls back, and the stage completed when the progress is full.
    Routine Restore(double wait);
    /// The apples fall one by one, 0.2 s apart; the way back is shown 1 s after the last.
    Routine DropApples();
    /// The picked apple moves into her hand; the shelter shows.
    Routine CarryApple();
    /// After 0.5 s the dig's dust flies.
    Routine DigDust();
    /// The key into her hand; then the door's way, or the treasure put away; the panel goes.
    Routine TakeKey(int level);

    /// Shows or hides the hit button and the timing bar together.
    void ShowControls(bool shown);
    /// Whether the level is at the stage this panel serves.
    [[nodiscard]] static bool AtStage();
    [[nodiscard]] static Animator& Heroine();
};

}  // namespace kiko
