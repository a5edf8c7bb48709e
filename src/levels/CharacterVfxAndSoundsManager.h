#pragma once
// On each fighter of the kickboxing fight: the particle effects and sounds of the four kinds of
// kick, played at the moment of impact (KickSMB), and the fight's closing step, an event at the
// end of the heroine's "Celbrate" and "Sorrow".

#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

#include <vector>

namespace kiko {

/// What one kind of kick shows and sounds like.
struct VfxContainer {
    /// Played at the impact.
    std::vector<Ref<ParticleSystem>> VFX;
    /// The kick's sound.
    Clip Kick;
    /// The sound of the hit taken.
    Clip Hurt;

    static void Describe(TypeInfo<VfxContainer>& t) {
        t.Field("VFX", &VfxContainer::VFX);
        t.Field("Kick", &VfxContainer::Kick);
        t.Field("Hurt", &VfxContainer::Hurt);
    }
};

class CharacterVfxAndSoundsManager : public Behaviour {
public:
    /// By kind of kick: 0 perfect, 1 high kick, 2 uppercut, 3 low kick.
    std::vector<VfxContainer> Container;
    /// Whether the next effect may play its sounds; cleared by the first in an attack, so they
    /// play once although the impact spans several frames (KickSMB sets it again).
    bool doPlayAudios = true;

    static void Describe(TypeInfo<CharacterVfxAndSoundsManager>& t);

    void PerfactHit() { Effect(0); }
    void HighKick() { Effect(1); }
    void UpperCut() { Effect(2); }
    void LowKick() { Effect(3); }
    /// The end of the fight: after a win the ad break opens and then the win cutscene plays; after
    /// a defeat the defeat cutscene plays, without an ad break.
    void LevelComplete();

private:
    void Effect(std::size_t kind);
};

}  // namespace kiko
