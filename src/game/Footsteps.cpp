/*
 * Turns the controller's input strength into a stride that grows each frame, and plays a footstep
 * through AudioManager whenever it reaches 1. Standing still or leaving the ground resets the
 * stride.
 */
#include "game/Footsteps.h"

#include "game/AudioManager.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace kiko {
namespace {

constexpr float kStanding = 0.1f;  // input below this is standing still
constexpr float kFirstStep = 0.6f;  // of a stride already walked as she sets off: the first step comes soon

}  // namespace

void Footsteps::Describe(TypeInfo<Footsteps>& t) {
    t.Field("slowPace", &Footsteps::slowPace);
    t.Field("fullPace", &Footsteps::fullPace);
    t.Field("volume", &Footsteps::volume);
}

void Footsteps::Awake() {
    m_controller = gameObject().GetComponent<ThirdPersonController>();
    m_stride = kFirstStep;
    if (!m_controller) throw MissingReference(gameObject().Name() + " has no ThirdPersonController for its Footsteps");
}

void Footsteps::Update() {
    const ThirdPersonController* controller = m_controller.Get();
    const float speed = controller ? std::min(controller->inputMagnitude(), 1.0f) : 0.0f;
    if (!controller || !controller->isGrounded() || speed < kStanding) {
        m_stride = kFirstStep;
        return;
    }
    // With the default paces, half speed gives 1.6 + 1.8 * 0.5 = 2.5 steps a second, so from 0.6
    // the first step sounds after about 0.16 s.
    m_stride += static_cast<float>(Time::deltaTime()) * (slowPace + (fullPace - slowPace) * speed);
    if (m_stride < 1) return;
    // Keeping the remainder holds the rhythm steady: 1.03 becomes 0.03. A long frame reaching 2.3
    // plays one step and keeps 0.3.
    m_stride -= std::floor(m_stride);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayOverlapping(audio->Footstep, volume);
}

KIKO_COMPONENT(Footsteps);

}  // namespace kiko
