/*
 * Runs the staged fire minigame as a chain of states kept in level14: rubbing fills a gauge, a
 * timed press puts the stick in, and dragging fills a second gauge until the closing cutscene. The
 * drag and press handlers change gauges and flags, while Update watches them and moves the stages
 * on. The stick stage is the exception: its press starts a routine that either offers another try
 * or, after its waits, sets CookFood itself.
 */
#include "levels/Level14LiteFIreControler.h"

#include "game/AudioManager.h"
#include "levels/LevelSteps.h"
#include "levels/level14.h"
#include "platform/input/Input.h"

namespace kiko {
namespace {

using States = level14::States;

/// Seconds of continuous dragging that fill a gauge.
constexpr float kFillSeconds = 5;

void Check(const Level14LiteFIreControler& c, ReadContext& r) {
    levels::RequireAll(r, {
                              {"LitFireFiller", static_cast<bool>(c.LitFireFiller)},
                              {"LitFireControls", static_cast<bool>(c.LitFireControls)},
                              {"PutFoodOnRoadControls", static_cast<bool>(c.PutFoodOnRoadControls)},
                              {"CookFoodControls", static_cast<bool>(c.CookFoodControls)},
                              {"Player", static_cast<bool>(c.Player)},
                              {"FireVfx", static_cast<bool>(c.FireVfx)},
                              {"AutoFill", static_cast<bool>(c.AutoFill)},
                              {"CookFoodFiller", static_cast<bool>(c.CookFoodFiller)},
                              {"LitFireCam", static_cast<bool>(c.LitFireCam)},
                              {"PutFoodOnRodeCam", static_cast<bool>(c.PutFoodOnRodeCam)},
                              {"CookFoodCam", static_cast<bool>(c.CookFoodCam)},
                              {"Bar_BQ_Stick", static_cast<bool>(c.Bar_BQ_Stick)},
                              {"Bird_Meat", static_cast<bool>(c.Bird_Meat)},
                              {"Food", static_cast<bool>(c.Food)},
                          });
}

// Each call adds the frame time divided by 5: at 60 frames a second that is 1/300, so 300 calls
// fill an empty gauge. Frames without a drag call add nothing.
void Grow(Image& gauge) { gauge.SetFillAmount(gauge.fillAmount() + Time::deltaTime() / kFillSeconds); }

/// The first finger is not moving: held still, lifted, or gone.
bool FingerStill() {
    // Answered first because reading touch 0 below needs at least one touch.
    if (Input::touchCount() == 0) return true;
    const TouchPhase phase = Input::GetTouch(0).phase;
    return phase == TouchPhase::Stationary || phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Takes a pointer to member, so callers name a clip and the live AudioManager supplies it.
void Play(const Clip AudioManager::*clip) {
    AudioManager& audio = *AudioManager::Instance;
    audio.PlaySound(audio.*clip);
}

}  // namespace

void Level14LiteFIreControler::Describe(TypeInfo<Level14LiteFIreControler>& t) {
    t.Field("LitFireFiller", &Level14LiteFIreControler::LitFireFiller);
    t.Field("LitFireControls", &Level14LiteFIreControler::LitFireControls);
    t.Field("PutFoodOnRoadControls", &Level14LiteFIreControler::PutFoodOnRoadControls);
    t.Field("CookFoodControls", &Level14LiteFIreControler::CookFoodControls);
    t.Field("Player", &Level14LiteFIreControler::Player);
    t.Field("FireVfx", &Level14LiteFIreControler::FireVfx);
    t.Field("AutoFill", &Level14LiteFIreControler::AutoFill);
    t.Field("CookFoodFiller", &Level14LiteFIreControler::CookFoodFiller);
    t.Field("LitFireCam", &Level14LiteFIreControler::LitFireCam);
    t.Field("PutFoodOnRodeCam", &Level14LiteFIreControler::PutFoodOnRodeCam);
    t.Field("CookFoodCam", &Level14LiteFIreControler::CookFoodCam);
    t.Field("Bar_BQ_Stick", &Level14LiteFIreControler::Bar_BQ_Stick);
    t.Field("Bird_Meat", &Level14LiteFIreControler::Bird_Meat);
    t.Field("Food", &Level14LiteFIreControler::Food);
    t.Method("PointerDown", &Level14LiteFIreControler::PointerDown);
    t.Method("OnDragListener", &Level14LiteFIreControler::OnDragListener);
    t.Method("OnDrageStop", &Level14LiteFIreControler::OnDrageStop);
    t.Method("PutRodeInFood", &Level14LiteFIreControler::PutRodeInFood);
    // OnEnable's Invoke uses this same string, so a rename has to change both.
    t.Method("TurnOfAnimator", &Level14LiteFIreControler::TurnOfAnimator);
    t.Validate(&Check);
}

void Level14LiteFIreControler::OnEnable() {
    LitFireFiller->SetFillAmount(0);
    levels::SetActive({Bar_BQ_Stick, Bird_Meat}, false);
    // The animator gets 2.2 s to play, then freezes until a drag turns it on. If a drag is already
    // under way, its next call in the rubbing stage turns it on again.
    Invoke("TurnOfAnimator", 2.2);
}

void Level14LiteFIreControler::TurnOfAnimator() { Player->SetEnabled(false); }

void Level14LiteFIreControler::PointerDown() { isPointerDown = true; }

void Level14LiteFIreControler::OnDragListener() {
    switch (level14::Instance->CurrentState) {
        case States::LitFire:
            // The rubbing animation runs only while the finger moves; Update and OnDrageStop
            // switch it off.
            Player->SetEnabled(true);
            Grow(*LitFireFiller);
            break;
        case States::CookFood: {
            Grow(*CookFoodFiller);
            Vector3 angles = Food->LocalEulerAngles();
            // One degree for each call, whatever the frame time, whereas the gauge above grows
            // with time.
            angles.z += 1;
            Food->SetLocalEulerAngles(angles);
            break;
        }
        case States::PutFoodOnStick:
        case States::UnplugPhone: break;
    }
}

void Level14LiteFIreControler::OnDrageStop() {
    switch (level14::Instance->CurrentState) {
        case States::LitFire:
            Player->SetEnabled(false);
            isPointerDown = false;
            break;
        case States::CookFood: isPointerDown = false; break;
        case States::PutFoodOnStick:
        case States::UnplugPhone: break;
    }
}

void Level14LiteFIreControler::Update() {
    level14& level = *level14::Instance;
    switch (level.CurrentState) {
        case States::LitFire:
            // Catches a finger that rests without being lifted. isPointerDown stays set, so the
            // next drag call simply resumes the animation.
            if (isPointerDown && FingerStill()) Player->SetEnabled(false);
            if (LitFireFiller->fillAmount() >= 1) EndRubbing(level);
            break;
        case States::PutFoodOnStick:
            // Stop holds the marker still from the press until a miss is over.
            if (!Stop) MoveMarker();
            break;
        case States::CookFood:
            // The ActiveSelf test makes the ending run once, even though the gauge stays full.
            if (CookFoodFiller->fillAmount() >= 1 && !level.LevelEndCutScene->ActiveSelf()) {
                level.LevelEndCutScene->SetActive(true);
                level.LitFireController->SetActive(false);
            }
            break;
        case States::UnplugPhone: break;
    }
}

void Level14LiteFIreControler::EndRubbing(level14& level) {
    // Once the state has left LitFire, neither Update nor OnDrageStop switches the animator off,
    // and further drags no longer feed the first gauge.
    level.CurrentState = States::PutFoodOnStick;
    levels::SetActive({LitFireControls, LitFireCam}, false);
    levels::SetActive({PutFoodOnRodeCam, FireVfx, PutFoodOnRoadControls, Bar_BQ_Stick, Bird_Meat}, true);
    Player->SetTrigger("StickIn");
    levels::AdBreak();
}

void Level14LiteFIreControler::MoveMarker() {
    const float v = AutoFill->value();
    // Slow near the ends, fast across the middle where the target lies.
    const float speed = v >= 0.2f && v <= 0.785f ? 1.5f : 0.5f;
    // At 60 frames a second the marker moves 0.025 a frame in the middle and about 0.008 near the
    // ends. A sweep from 0.01 to 0.99 takes about 1.2 s.
    const float step = speed * Time::deltaTime();
    // The flag reads the other way round: while increase is true the value falls, and it turns
    // false near the bottom. The turns come at 0.01 and 0.99, just short of the ends.
    if (increase) {
        AutoFill->SetValue(v - step);
        if (AutoFill->value() < 0.01f) increase = false;
    } else {
        AutoFill->SetValue(v + step);
        if (AutoFill->value() > 0.99f) increase = true;
    }
}

void Level14LiteFIreControler::PutRodeInFood() {
    const float v = AutoFill->value();
    // Stopping the marker and hiding the controls keeps a second press from being offered while
    // the result plays out.
    Stop = true;
    PutFoodOnRoadControls->SetActive(false);
    // Both limits count as a hit. The window is 0.3 wide and lies wholly in the fast band, so at
    // 1.5 a second the marker crosses it in 0.2 s: a press at 0.5 goes on to cooking, one at 0.7
    // is a miss.
    if (v >= 0.35f && v <= 0.65f) {
        Player->SetTrigger("PutIn");
        Play(&AudioManager::PutBBQstickSuccess);
        // Stop stays true on this path, as only RetryAfterMiss clears it.
        StartRoutine(StartCooking());
    } else {
        Player->SetTrigger("Miss");
        Play(&AudioManager::PutBBQstickFail);
        StartRoutine(RetryAfterMiss());
    }
}

Routine Level14LiteFIreControler::RetryAfterMiss() {
    co_await WaitForSeconds(0.25);
    // The value and direction were left alone, so the marker carries on from where it was stopped.
    Stop = false;
    PutFoodOnRoadControls->SetActive(true);
}

Routine Level14LiteFIreControler::StartCooking() {
    co_await WaitForSeconds(1);
    PutFoodOnRodeCam->SetActive(false);
    // Food is held as a transform, so its owning object is what gets activated.
    levels::SetActive({CookFoodCam, &Food->Owner()}, true);
    co_await WaitForSeconds(1);
    levels::AdBreak();
    // The figure can go now because the CookFood branches of the handlers and Update never use
    // Player.
    Player->gameObject().SetActive(false);
    // From here drags count towards the cooking gauge, and Update starts watching for it to fill.
    level14::Instance->CurrentState = States::CookFood;
    // Game time: the ad break's pause comes first.
    co_await WaitForSeconds(2);
    // The controls appear 4 s of game time after the successful press: 1 s before the camera
    // change, 1 s before the ad break and 2 s after it.
    CookFoodControls->SetActive(true);
    Play(&AudioManager::CookingSound);
}

KIKO_COMPONENT(Level14LiteFIreControler);

}  // namespace kiko
