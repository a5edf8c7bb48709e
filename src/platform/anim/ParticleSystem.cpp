#include "platform/anim/ParticleSystem.h"

#include "platform/engine/Engine.h"

namespace kiko {

void ParticleSystem::Play() {
    // Enabled on an active object is enough: another component's Awake may play the system
    // before its own OnEnable has run.
    if (m_playing || !Enabled() || !gameObject().ActiveInHierarchy()) return;
    m_playing = true;
    m_startTime = Engine::Current().GetClock().time;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::Update() {
    if (m_playing && !loop && Engine::Current().GetClock().time - m_startTime + kTimeEpsilon >= duration) Stop();
}

KIKO_COMPONENT(ParticleSystem);

}  // namespace kiko
