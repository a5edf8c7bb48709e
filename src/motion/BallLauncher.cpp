/*
 * Runs a throw as a timed routine: Launch starts DelayLaunch, which plays the animation, waits,
 * turns the static TargetState into an aim point in TargetLocked and gives the stone the velocity
 * from CalculateLaunchData. TargetState therefore has to hold the throw's outcome before the 0.75
 * s wait ends. ResetBallPosition, run by the throw control, readies the stone and the HUD for
 * another throw.
 */
#include "motion/BallLauncher.h"

#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

#include <fmt/format.h>

#include <cmath>

namespace kiko {
namespace {

// The bird's flight component, which lives with the bird-hunt level; named, not included.
constexpr std::string_view kBirdAI = "Level13BirdsAI";

// Catches the NaN of a square root of a negative number as well as an infinite speed from a
// division by zero.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void BallLauncher::Describe(TypeInfo<BallLauncher>& t) {
    t.Field("Hud", &BallLauncher::Hud);
    t.Field("ball", &BallLauncher::ball);
    t.Field("targetMiss0", &BallLauncher::targetMiss0);
    t.Field("targetMiss1", &BallLauncher::targetMiss1);
    t.Field("targetMiss2", &BallLauncher::targetMiss2);
    t.Field("targetMiss3", &BallLauncher::targetMiss3);
    t.Field("targetMiss4", &BallLauncher::targetMiss4);
    t.Field("targetMiss5", &BallLauncher::targetMiss5);
    t.Field("targetMiss6", &BallLauncher::targetMiss6);
    t.Field("DumpTarget1", &BallLauncher::DumpTarget1);
    t.Field("DumpTarget2", &BallLauncher::DumpTarget2);
    t.Field("gravity", &BallLauncher::gravity);
    t.Field("debugBoolPath", &BallLauncher::debugBoolPath);
    t.Field("PlayerAnimator", &BallLauncher::PlayerAnimator);
    t.Field("StoneStartPoisiton", &BallLauncher::StoneStartPoisiton);
    t.Field("TargetBird", &BallLauncher::TargetBird);
    t.Method("Launch", &BallLauncher::Launch);
    t.Method("AssignBall", &BallLauncher::AssignBall);
}

void BallLauncher::Awake() {
    // A live launcher keeps the slot; a later one takes it only if the reference reads empty when
    // it awakes.
    if (!instance) instance = this;
}

void BallLauncher::Start() {
    // With no points there is nothing to pick, and TargetLocked stays unset until a throw chooses
    // its own aim.
    if (targetMiss1.empty()) return;
    rand = Random::Range(0, static_cast<int>(targetMiss1.size()));
    TargetLocked = targetMiss1[static_cast<std::size_t>(rand)];
}

void BallLauncher::Launch() { StartRoutine(DelayLaunch()); }

// NOLINTNEXTLINE(readability-make-member-function-const): it changes the ball it holds
void BallLauncher::AssignBall() { ball->SetUseGravity(false); }

std::vector<Ref<Transform>>* BallLauncher::MissList(targetState state) {
    switch (state) {
        case targetState::TargetMiss0: return &targetMiss0;
        case targetState::TargetMiss1: return &targetMiss1;
        case targetState::TargetMiss2: return &targetMiss2;
        case targetState::TargetMiss3: return &targetMiss3;
        case targetState::TargetMiss4: return &targetMiss4;
        case targetState::TargetMiss5: return &targetMiss5;
        case targetState::TargetMiss6: return &targetMiss6;
        case targetState::TargetDump1:
        case targetState::TargetDump2: break;
    }
    // Tells DelayLaunch that there is no list to draw from; for TargetDump2 the aim point locked
    // earlier stays in place.
    return nullptr;
}

Routine BallLauncher::DelayLaunch() {
    if (!ball) co_return;
    PlayerAnimator->Play("Throw");
    co_await WaitForSeconds(0.75);

    // Read after the wait, so an outcome set during the animation still counts; the local copy
    // keeps the choice and the log lines below on the same state.
    const targetState state = TargetState;
    if (state == targetState::TargetDump1) {
        Log::Info("New Target == TargetDump1");
        // The bird's component is found by its type name, so renaming that type means changing
        // kBirdAI too.
        for (const auto& component : DumpTarget1->Owner().Components())
            if (component->Type().name == kBirdAI) component->SetEnabled(false);
        TargetLocked = DumpTarget1;
    } else if (std::vector<Ref<Transform>>* list = MissList(state)) {
        if (list->empty()) {
            Log::Warning(fmt::format("BallLauncher on '{}': no miss point for {}; the stone is not thrown",
                                     gameObject().Path(), EnumName(state)));
            co_return;
        }
        rand = Random::Range(0, static_cast<int>(list->size()));
        TargetLocked = (*list)[static_cast<std::size_t>(rand)];
        if (state != targetState::TargetMiss0 && state != targetState::TargetMiss6)
            Log::Info(fmt::format("New Target == {}", EnumName(state)));
    }
    if (!TargetLocked) {
        Log::Warning(fmt::format("BallLauncher on '{}': the aim point for {} is missing; the stone is not thrown",
                                 gameObject().Path(), EnumName(state)));
        co_return;
    }

    Rigidbody& stone = ball.Require();
    stone.gameObject().SetActive(true);
    stone.SetUseGravity(true);
    // If no arc exists the velocity is zero: the stone still appears, with gravity on, and simply
    // drops.
    stone.SetVelocity(CalculateLaunchData().initialVelocity);
    stone.AddTorque(Vector3(1, 1, 1));
}

BallLauncher::LaunchData BallLauncher::CalculateLaunchData() {
    const Vector3 stone = ball->transform().Position();
    const Vector3 target = TargetLocked->Position();
    heightNew = 4;
    // The distance does not enter the arc, yet TargetBird is read at every launch and so has to be
    // set, even for a miss.
    distance = glm::distance(stone, TargetBird->Position());
    Log::Info(fmt::format("New Height == {}", heightNew));

    const float deltaY = target.y - stone.y;
    displacementXZ = Vector3(target.x - stone.x, 0, target.z - stone.z);
    // Time to rise to the apex plus time to fall from there to the target. With gravity -9.81 and
    // a target 1 m above the stone: sqrt(8 / 9.81) = 0.90 s up, sqrt(6 / 9.81) = 0.78 s down, 1.69
    // s in all. A target 5 m up makes the second root negative, so the time is NaN.
    const float time = std::sqrt(-2 * heightNew / gravity) + std::sqrt(2 * (deltaY - heightNew) / gravity);
    // The speed that gravity uses up over the climb: sqrt(2 * 9.81 * 4) = 8.86 m/s for the 4 m
    // apex.
    const float verticalSpeed = std::sqrt(-2 * gravity * heightNew);
    // The factor is 1 under downward gravity. For zero or upward gravity the roots above are
    // already NaN, so the check below rejects the arc whatever the sign.
    const float sign = gravity < 0 ? 1.0f : -1.0f;
    LaunchData data{(displacementXZ / time + math::up * verticalSpeed) * sign, time};
    // No arc rises 4 m and comes down on a point above that, nor under gravity that is not downward.
    if (!(time > 0) || !Finite(data.initialVelocity)) {
        Log::Warning(fmt::format("BallLauncher on '{}': no arc of {} m reaches '{}' {} m up under gravity {}",
                                 gameObject().Path(), heightNew, TargetLocked->Owner().Path(), deltaY, gravity));
        // Default LaunchData: zero velocity and zero flight time.
        return {};
    }
    return data;
}

Routine BallLauncher::ResetBallPosition() {
    // Run by the throw control: this launcher may be gone when the wait ends.
    const Ref<BallLauncher> self(this);
    co_await WaitForSeconds(3);
    if (!self) co_return;
    Rigidbody& stone = ball.Require();
    stone.gameObject().SetActive(false);
    // Gravity stays off while the stone waits; DelayLaunch switches it on again for the next
    // throw.
    stone.SetUseGravity(false);
    // Local positions are copied, so the stone lands on the marker only if both have the same
    // parent or parents placed alike.
    stone.transform().SetLocalPosition(StoneStartPoisiton->LocalPosition());
    Hud->SetActive(true);
}

KIKO_COMPONENT(BallLauncher);

KIKO_APP_STATICS(BallLauncher::TargetState);

}  // namespace kiko
