/*
 * Plays the particles and sounds of one kind of kick, and starts the cutscene that closes the
 * fight. The four kick methods each pass a fixed index to Effect, which looks it up in Container.
 */
#include "levels/CharacterVfxAndSoundsManager.h"

#include "game/AudioManager.h"
#include "levels/Level9.h"
#include "levels/LevelSteps.h"
#include "shared/GameConstants.h"

#include <fmt/format.h>

namespace kiko {
namespace {

constexpr std::size_t kKinds = 4;

void Check(const CharacterVfxAndSoundsManager& manager, ReadContext& c) {
    // Only too few entries are refused: the kick methods use indices 0 to 3, and extra ones do no
    // harm.
    if (manager.Container.size() >= kKinds) return;
    ReadContext::Scope field(c, "Container");
    c.Fail(fmt::format("{} effect containers (perfect, high kick, uppercut, low kick)", kKinds),
           manager.Container.size());
}

}  // namespace

void CharacterVfxAndSoundsManager::Describe(TypeInfo<CharacterVfxAndSoundsManager>& t) {
    t.Field("Container", &CharacterVfxAndSoundsManager::Container);
    t.Field("doPlayAudios", &CharacterVfxAndSoundsManager::doPlayAudios);
    t.Method("PerfactHit", &CharacterVfxAndSoundsManager::PerfactHit);
    t.Method("HighKick", &CharacterVfxAndSoundsManager::HighKick);
    t.Method("UpperCut", &CharacterVfxAndSoundsManager::UpperCut);
    t.Method("LowKick", &CharacterVfxAndSoundsManager::LowKick);
    t.Method("LevelComplete", &CharacterVfxAndSoundsManager::LevelComplete);
    t.Validate(&Check);
}

void CharacterVfxAndSoundsManager::Effect(std::size_t kind) {
    const VfxContainer& effect = Container.at(kind);
    for (const Ref<ParticleSystem>& vfx : effect.VFX) vfx->Play();
    // The particles have already started by now, so a repeated call replays them in silence until
    // doPlayAudios is set again.
    if (!doPlayAudios) return;
    AudioManager& audio = *AudioManager::Instance;
    audio.KicKFightingSounds(effect.Kick);
    audio.KicKFightingSounds(effect.Hurt);
    doPlayAudios = false;
}

void CharacterVfxAndSoundsManager::LevelComplete() {
    Level9& fight = *Level9::Instance;
    // LevelWin must already hold the fight's result when this event fires, since it alone picks
    // the cutscene.
    if (GameConstants::LevelWin) {
        levels::AdBreak();
        fight.LevelEndCutScene->SetActive(true);
    } else {
        fight.LevelEndCutSceneFail->SetActive(true);
    }
}

KIKO_COMPONENT(CharacterVfxAndSoundsManager);

}  // namespace kiko
