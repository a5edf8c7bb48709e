#include "platform/anim/ParticleSystem.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

namespace kiko {

void ParticleSystem::Play() {
    // Enabled on an active object is enough: another component's Awake may play the system
    // before its own OnEnable has run.
    if (m_playing || !Enabled() || !gameObject().ActiveInHierarchy()) return;
    m_playing = true;
    m_startTime = Engine::Current().GetClock().time;
}

double ParticleSystem::PlayTime() const { return Engine::Current().GetClock().time - m_startTime; }

void ParticleSystem::Check(const ParticleSystem& system, ReadContext& c) {
    // The window draws every particle of every playing system each frame.
    if (system.count < 0 || system.count > kMaxParticles) {
        ReadContext::Scope atCount(c, "count");
        c.Fail(fmt::format("a count of particles from 0 to {}", kMaxParticles), system.count);
    }
    if (system.duration <= 0) {
        ReadContext::Scope atDuration(c, "duration");
        c.Fail("a duration above 0 seconds", system.duration);
    }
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
