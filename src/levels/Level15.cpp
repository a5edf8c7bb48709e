/*
 * Runs the wolf's approach and the two-way choice that ends the level. Awake caches the wolf's
 * agent and animator, and Update uses them to count down, start the walk and stop it. The agent's
 * enabled flag marks the phase: disabled while waiting, enabled once the wolf has been sent off.
 * The choice is kept in Win, which a hook installed at app start hands to the level-complete menu.
 */
#include "levels/Level15.h"

#include "game/AudioManager.h"
#include "game/LevelCompleteManager.h"
#include "levels/LevelSteps.h"
#include "platform/engine/AppStatics.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshAgent.h"

namespace kiko {
namespace {

void Check(const Level15& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Controls", static_cast<bool>(level.Controls)},
                              {"LevelCompleteCutScene", static_cast<bool>(level.LevelCompleteCutScene)},
                              {"LevelFailCutScene", static_cast<bool>(level.LevelFailCutScene)},
                              {"Cam1", static_cast<bool>(level.Cam1)},
                              {"Cam2", static_cast<bool>(level.Cam2)},
                              {"Wolfcam", static_cast<bool>(level.Wolfcam)},
                              {"Brain", static_cast<bool>(level.Brain)},
                              {"Wolf", static_cast<bool>(level.Wolf)},
                              {"Wolf (its NavMeshAgent)",
                               level.Wolf && level.Wolf->Owner().GetComponent<NavMeshAgent>() != nullptr},
                              {"Wolf_Destination", static_cast<bool>(level.Wolf_Destination)},
                          });
}

}  // namespace

void Level15::Describe(TypeInfo<Level15>& t) {
    t.Field("Controls", &Level15::Controls);
    t.Field("LevelCompleteCutScene", &Level15::LevelCompleteCutScene);
    t.Field("LevelFailCutScene", &Level15::LevelFailCutScene);
    t.Field("Cam1", &Level15::Cam1);
    t.Field("Cam2", &Level15::Cam2);
    t.Field("Wolfcam", &Level15::Wolfcam);
    t.Field("Brain", &Level15::Brain);
    t.Field("Wolf", &Level15::Wolf);
    t.Field("Wolf_Destination", &Level15::Wolf_Destination);
    t.Field("Win", &Level15::Win);
    t.Field("time", &Level15::time);
    t.Method("Option1", &Level15::Option1);
    t.Method("Option2", &Level15::Option2);
    t.Validate(&Check);
}

void Level15::Awake() {
    Instance = this;
    m_agent = Wolf->Owner().GetComponent<NavMeshAgent>();
    m_wolfAnimator = Wolf->Owner().GetComponent<Animator>();
    Win = false;
    Cam2->SetActive(true);
    Cam1->SetActive(false);
}

void Level15::Update() {
    if (!Brain->IsLive(*Wolfcam)) return;
    NavMeshAgent* agent = m_agent.Get();  // gone with the wolf, should a cutscene remove it
    if (!agent) return;
    // With time at 3 and frames of 0.5 s, six frames bring it to 0 and the seventh starts the
    // walk. Enabling the agent makes this branch false from then on, so the howl plays once.
    if (time <= 0 && !agent->Enabled()) {
        agent->SetEnabled(true);
        agent->SetDestination(Wolf_Destination->Position());
        AudioManager::Instance->PlaySound(AudioManager::Instance->WolfHowl);
        SetWolfWalking(true);
    } else if (agent->Enabled()) {
        // Arrival is within 1 unit, that distance included. The agent stays enabled, so the
        // countdown below isn't reached again.
        if (glm::distance(Wolf->Position(), Wolf_Destination->Position()) <= 1.0f) {
            agent->Stop();
            SetWolfWalking(false);
        }
    } else {
        time -= Time::deltaTime();
    }
}

void Level15::SetWolfWalking(bool walking) {
    if (Animator* animator = m_wolfAnimator.Get()) animator->SetBool("Walk", walking);
}

void Level15::Option1() {
    Controls->SetActive(false);
    LevelCompleteCutScene->SetActive(true);
    Win = true;
}

void Level15::Option2() {
    Controls->SetActive(false);
    // Win is left as Awake set it, false, which the menu reads as the failed choice.
    LevelFailCutScene->SetActive(true);
}

KIKO_COMPONENT(Level15);

// The level-complete menu reads the wolf's choice.
KIKO_AT_APP_START([] {
    LevelCompleteManager::choiceWon = []() -> std::optional<bool> {
        // An empty result means no wolf level is live, which keeps other levels distinct from a
        // lost choice.
        if (const Level15* level = Level15::Instance.Get()) return level->Win;
        return std::nullopt;
    };
});

}  // namespace kiko
