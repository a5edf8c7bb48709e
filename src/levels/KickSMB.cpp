#include "levels/KickSMB.h"

namespace kiko {
namespace {

// The impact of each kick: its "Combo" (exact), the window of normalised time (exclusive) and
// the effect played in it.
struct Impact {
    float combo;
    float from;
    float to;
    void (CharacterVfxAndSoundsManager::*effect)();
};
constexpr Impact kImpacts[] = {
    {0.25f, 0.18f, 0.25f, &CharacterVfxAndSoundsManager::PerfactHit},
    {0.5f, 0.26f, 0.3f, &CharacterVfxAndSoundsManager::HighKick},
    {0.75f, 0.23f, 0.28f, &CharacterVfxAndSoundsManager::UpperCut},
    {1.0f, 0.3f, 0.42f, &CharacterVfxAndSoundsManager::LowKick},
};

}  // namespace

void KickSMB::OnStateEnter(Animator& animator, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    m_effects = animator.gameObject().GetComponent<CharacterVfxAndSoundsManager>();
}

void KickSMB::OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int /*layerIndex*/) {
    CharacterVfxAndSoundsManager* effects = m_effects.Get();
    if (!effects) return;
    const float combo = animator.GetFloat("Combo");
    const float t = stateInfo.normalizedTime;
    for (const Impact& impact : kImpacts) {
        if (combo != impact.combo) continue;
        if (t > impact.from && t < impact.to) (effects->*impact.effect)();
        return;
    }
}

void KickSMB::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {
    if (CharacterVfxAndSoundsManager* effects = m_effects.Get()) effects->doPlayAudios = true;
}

KIKO_STATE_MACHINE_BEHAVIOUR(KickSMB);

}  // namespace kiko
