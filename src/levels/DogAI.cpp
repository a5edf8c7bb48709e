/*
 * Steers a character by its distance to the heroine, measured each frame in Update, which hands
 * over to one handler. Far away it patrols; near her, the live level instance decides between
 * Approach (Level4) and Caught (Level8). Once Currentstate is FoundBythePlayer, only Follow runs.
 * The agent's enabled flag doubles as the pause state: Patrol clears it for a rest, and
 * EnableAgent sets it again.
 */
#include "levels/DogAI.h"

#include "game/AudioManager.h"
#include "game/GamePlayManager.h"
#include "levels/Level4.h"
#include "levels/Level8.h"
#include "levels/LevelSteps.h"
#include "motion/MapMarker.h"

#include <fmt/format.h>

namespace kiko {
namespace {

constexpr float kNoticeDistance = 3;  // the heroine this near: the pet comes, the robber is caught
constexpr float kFoundDistance = 2;
constexpr float kWaypointReached = 1;
constexpr float kFollowDistance = 1;

void Check(const DogAI& ai, ReadContext& c) {
    if (ai.DestinationPoints.empty()) {
        ReadContext::Scope field(c, "DestinationPoints");
        c.Fail("at least one waypoint");
    }
    // Waypoint dereferences the entry without a test, so a null one is reported here with its
    // index.
    for (std::size_t i = 0; i < ai.DestinationPoints.size(); ++i) {
        if (ai.DestinationPoints[i]) continue;
        ReadContext::Scope field(c, "DestinationPoints");
        c.Fail(fmt::format("a waypoint at {}", i));
    }
    if (ai.currentDestination < 0 || static_cast<std::size_t>(ai.currentDestination) >= ai.DestinationPoints.size()) {
        ReadContext::Scope field(c, "currentDestination");
        c.Fail(fmt::format("an index of DestinationPoints (0 to {})", ai.DestinationPoints.size() - 1));
    }
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

}  // namespace

void DogAI::Describe(TypeInfo<DogAI>& t) {
    t.Field("DestinationPoints", &DogAI::DestinationPoints);
    t.Field("currentDestination", &DogAI::currentDestination);
    t.Field("Marker", &DogAI::Marker);
    t.Method("EnableAgent", &DogAI::EnableAgent);
    t.Validate(&Check);
}

Vector3 DogAI::Waypoint() const {
    return DestinationPoints.at(static_cast<std::size_t>(currentDestination))->Position();
}

void DogAI::Awake() {
    Anim = gameObject().GetComponent<Animator>();
    agent = gameObject().GetComponent<NavMeshAgent>();
    // The other methods use both references unchecked, so a character lacking either stops here
    // with its name in the message.
    if (!Anim || !agent) throw MissingReference(gameObject().Name() + " has no Animator or NavMeshAgent for its DogAI");
    agent->SetDestination(Waypoint());
}

void DogAI::EnableAgent() {
    // The agent goes on before it gets a destination; Patrol and Approach likewise send it
    // somewhere only while it is enabled.
    agent->SetEnabled(true);
    Anim->SetBool("Walk", true);
    agent->SetDestination(Waypoint());
}

void DogAI::Update() {
    GameObject* heroine = levels::CurrentPlayer();
    if (Currentstate == States::FoundBythePlayer) {
        if (heroine) Follow(*heroine);
        return;
    }
    // Before the heroine is spawned she is nowhere near.
    const float d = heroine ? Distance(transform().Position(), heroine->transform.Position()) : kNoticeDistance;
    // With no heroine, d equals kNoticeDistance exactly, and the >= sends that case to Patrol. The
    // branches below can therefore dereference her.
    if (d >= kNoticeDistance) Patrol();
    else if (Level4::Instance) Approach(*heroine);
    else if (Level8::Instance) Caught(*heroine);
}

// The index moves on before a rest begins, so EnableAgent sets out for the next waypoint, not the
// one just reached. With five waypoints, reaching 1 makes the index 2, which is even, so the
// character rests; reaching 2 makes it 3 and it walks on; reaching 4, the last, returns it to 0
// without a rest.
void DogAI::Patrol() {
    if (Distance(transform().Position(), Waypoint()) < kWaypointReached) {
        const int last = static_cast<int>(DestinationPoints.size()) - 1;
        if (currentDestination < last) {
            ++currentDestination;
            // Leaving an odd-numbered waypoint: rest there until EnableAgent.
            if (currentDestination % 2 == 0) {
                Anim->SetBool("Walk", false);
                agent->SetEnabled(false);
            }
        } else {
            currentDestination = 0;
        }
    }
    // A resting character is left alone here, otherwise the pause would end in the same frame.
    if (agent->Enabled()) {
        Anim->SetBool("Walk", true);
        agent->SetDestination(Waypoint());
    }
}

void DogAI::Approach(const GameObject& heroine) {
    Anim->SetBool("Walk", true);
    // A pet met during a rest has its agent off and gets no destination; it can still be found if
    // she comes within kFoundDistance.
    if (agent->Enabled()) agent->SetDestination(heroine.transform.Position());
    if (Distance(transform().Position(), heroine.transform.Position()) >= kFoundDistance) return;
    GamePlayManager& game = *GamePlayManager::Instance;
    AudioManager::Instance->PlaySound(AudioManager::Instance->DogBark);
    // The hint panel still open: the find goes unannounced, now and later.
    if (Currentstate != States::FoundBythePlayer && !game.MapTutorial->ActiveSelf()) {
        levels::ShowObjective("PET FOUND. LETS GO BACK HOME");
        levels::AdBreak();
    }
    // From the next frame Update goes straight to Follow, so the bark and the announcement are not
    // repeated.
    Currentstate = States::FoundBythePlayer;
    if (auto* marker = gameObject().GetComponent<MapMarker>()) {
        marker->markerSize = 0;
        marker->isActive = false;
    }
    if (Marker) Marker->SetActive(false);
    Level4::Instance->Home->SetActive(true);
    // Run in the same frame, so a pet found while resting gets its agent back at once if she is
    // over 1 m away.
    Follow(heroine);
}

void DogAI::Caught(GameObject& heroine) {
    GamePlayManager& game = *GamePlayManager::Instance;
    Level8& level = *Level8::Instance;
    game.Hud->SetActive(false);
    Anim->SetBool("Defeat", true);
    // With the agent off, the robber gets no new destination even if a later frame falls back to
    // Patrol.
    agent->SetEnabled(false);
    // Turned about her upright axis only: she stays standing.
    Vector3 robber = level.Robber->transform.Position();
    robber.y = heroine.transform.Position().y;
    heroine.transform.LookAt(robber);
    levels::LockCamera(false);
    levels::EndLevel(level.LevelEndCutscene);
}

void DogAI::Follow(const GameObject& heroine) {
    if (Distance(transform().Position(), heroine.transform.Position()) > kFollowDistance) {
        Anim->SetBool("Walk", true);
        Anim->SetBool("Idle", false);
        agent->SetEnabled(true);
        // Renewed every frame while she is out of reach, because she keeps moving.
        agent->SetDestination(heroine.transform.Position());
    } else if (agent->Enabled()) {
        Anim->SetBool("Walk", false);
        Anim->SetBool("Idle", true);
        agent->SetEnabled(false);
    }
}

KIKO_COMPONENT(DogAI);

}  // namespace kiko
