#pragma once
// What the level scripts share: the heroine in play, the HUD's objective, the ad break, the
// tests every objective trigger makes, the usual ending, and the check that a level template
// set every reference its level uses.

#include "platform/anim/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/physics/Collider.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kiko::levels {

/// The current player of the third-person controller, or nullptr when there is none.
[[nodiscard]] GameObject* CurrentPlayer();
/// The current player; throws MissingReference when there is none.
[[nodiscard]] GameObject& RequirePlayer();
/// The current player's state machine; throws MissingReference when there is none.
[[nodiscard]] Animator& PlayerAnimator();
/// Writes `text` into the HUD's objective label and shows its panel; a panel still up with the
/// last objective starts over and types the new one.
void ShowObjective(const std::string& text);
/// Opens the ad break (the WaitForAd menu): game time stops until its interstitial was asked for.
void AdBreak();
/// Activates or deactivates each object; a reference that is not set throws MissingReference.
void SetActive(std::initializer_list<Ref<GameObject>> objects, bool active);
/// Whether the collider belongs to the heroine (tag "Player").
[[nodiscard]] bool IsPlayer(const Collider& other);
/// Stops the destination beacon: the particle system on `trigger`'s parent, if it has one.
void StopBeacon(const GameObject& trigger);
/// Locks or unlocks the follow camera on `TPSCam2`.
void LockCamera(bool locked);
/// Puts the follow camera on `TPSCam2` behind the heroine's back in the next frame.
void CameraBehindPlayer();
/// The usual last step of a level: the HUD, both third-person cameras and the heroine hidden,
/// and the closing cutscene `cutscene` played.
void EndLevel(const Ref<GameObject>& cutscene);

/// One reference a level uses, for RequireAll: its field name and whether the template set it.
struct Required {
    std::string_view field;
    bool set;
};
/// Fails the read (a DataError naming the field) at the first reference that is not set.
void RequireAll(ReadContext& c, std::initializer_list<Required> references);

/// The base of the objective triggers on the destinations: for the heroine only, it stops the
/// destination's beacon and then calls `Reached`, which checks the level's state and acts.
class ObjectiveTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

protected:
    /// The heroine entered the trigger (its beacon is already stopped).
    virtual void Reached() = 0;
};

}  // namespace kiko::levels
