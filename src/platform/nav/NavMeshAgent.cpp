#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/NavMesh.h"
#include "platform/physics/Physics.h"

#include <algorithm>

#include <cmath>

namespace kiko {
namespace {

/// Moves shorter than this (metres) are standing still.
constexpr float kStill = 1e-3f;
/// Corners are walked through in at most this many legs a frame.
constexpr int kLegsPerFrame = 4;
/// How far inside its stopping distance it stops, metres.
constexpr float kInside = 0.01f;
/// How far above and below its feet on the mesh it looks for the ground, metres.
constexpr float kGroundProbe = 0.3f;

NavMeshWorld& World() { return Engine::Current().Service<NavMeshWorld>(); }

/// Whether a bad destination deserves its warning line: not when one was given for a point
/// within a metre of it (a target asked for again, or one that moves).
bool FirstWarning(std::optional<Vector3>& warnedFor, const Vector3& target) {
    constexpr float kSamePlace = 1;
    if (warnedFor && glm::length(target - *warnedFor) <= kSamePlace) return false;
    warnedFor = target;
    return true;
}

}  // namespace

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    t.Method("Stop", &NavMeshAgent::Stop);
}

Vector3 NavMeshAgent::Feet() const { return transform().Position() - math::up * baseOffset; }

void NavMeshAgent::Place(const Vector3& feet) {
    // The mesh lies up to a voxel above the ground it was built from: the feet go down onto the
    // ground itself where there is one just below.
    m_placed = feet;
    RaycastHit hit;
    if (Physics::Raycast(feet + math::up * kGroundProbe, -math::up, hit, 2 * kGroundProbe)) m_placed.y = hit.point.y;
    transform().SetPosition(m_placed + math::up * baseOffset);
}

Vector3 NavMeshAgent::destination() const { return m_destination ? *m_destination : transform().Position(); }

float NavMeshAgent::remainingDistance() const { return m_destination ? m_path.RemainingDistance() : 0; }

std::vector<Vector3> NavMeshAgent::path() const {
    std::vector<Vector3> corners;
    if (m_destination) m_path.Corners(corners, 32);
    return corners;
}

bool NavMeshAgent::Plan(NavMeshWorld& world, const Vector3& target) {
    const Vector3 feet = Feet();
    m_asked = target;
    m_placed = feet;
    const NavPath::Plan plan = world.HasMesh() ? m_path.PlanPath(feet, target) : NavPath::Plan::Unreachable;
    m_lastPlanFailed = plan == NavPath::Plan::Unreachable;
    if (m_lastPlanFailed) {
        if (FirstWarning(m_warnedUnreachable, target))
            Log::Warning(NavPath::UnreachableWarning(gameObject().Name(), target));
        m_destination.reset();
        m_velocity = {0, 0, 0};
        world.StopWalking(*this);
        return false;
    }
    m_warnedUnreachable.reset();
    if (plan != NavPath::Plan::Snapped) m_warnedSnap.reset();
    else if (FirstWarning(m_warnedSnap, target))
        Log::Warning(NavPath::SnapWarning(gameObject().Name(), target, m_path.End()));
    m_destination = m_path.End();
    // Its feet on the mesh from the start, so that the first step is a step along it.
    Place(m_path.Start());
    world.StartWalking(*this);
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("\"SetDestination\" can only be called on an active agent: " + gameObject().Name());
        return false;
    }
    NavMeshWorld& world = World();
    // The same destination from the same place on the same mesh: the plan stands (or still fails).
    const bool same = m_asked && glm::length(target - *m_asked) < kStill && glm::length(Feet() - m_placed) < kStill &&
                      (m_lastPlanFailed || m_path.Valid());
    if (same) {
        if (!m_lastPlanFailed && !isWalking() && remainingDistance() > stoppingDistance + kStill)
            world.StartWalking(*this);
        return !m_lastPlanFailed;
    }
    if (world.Pending()) {
        // Planned when the mesh comes; until then it stands where it is.
        m_asked = target;
        m_lastPlanFailed = false;
        m_path.Clear();
        m_destination.reset();
        m_velocity = {0, 0, 0};
        world.StopWalking(*this);
        if (!m_awaiting)
            world.AwaitMesh([agent = Ref<NavMeshAgent>(this)] {
                if (NavMeshAgent* a = agent.Get()) a->MeshArrived();
            });
        m_awaiting = true;
        return true;
    }
    return Plan(world, target);
}

void NavMeshAgent::MeshArrived() {
    m_awaiting = false;
    if (m_asked && IsActiveAndEnabled()) Plan(World(), *m_asked);
}

void NavMeshAgent::Stop() {
    if (m_walkIndex >= 0) World().StopWalking(*this);
    m_path.Clear();
    m_destination.reset();
    m_asked.reset();
    m_lastPlanFailed = false;
    m_velocity = {0, 0, 0};
}

void NavMeshAgent::Warp(const Vector3& position) {
    Stop();
    Vector3 onMesh = position;
    Place(World().SamplePosition(position, onMesh) ? onMesh : position);
}

void NavMeshAgent::OnDisable() { Stop(); }

bool NavMeshAgent::Walk(NavMeshWorld& world, float dt) {
    // Moved by hand, or the mesh was rebuilt under it: plan again from where it is.
    if (glm::length(Feet() - m_placed) > kStill || !m_path.Valid()) {
        if (!m_asked || !Plan(world, *m_asked)) return false;
    }
    // It stops a hair inside its stopping distance, so that whoever measures the distance to the
    // destination finds it within, not on the edge.
    const float goal = std::max(stoppingDistance - kInside, 0.0f);
    const Vector3 from = m_placed;
    Vector3 feet = m_path.Start();
    float budget = speed * dt;
    float remaining = m_path.RemainingDistance();
    for (int leg = 0; leg < kLegsPerFrame && budget > 0 && remaining > goal + kStill; ++leg) {
        const Vector3 to = m_path.SteerTarget(feet) - feet;
        const float d = glm::length(to);
        if (d <= kStill) break;
        const float step = std::min({budget, d, remaining - goal});
        feet = m_path.MoveStart(feet + to * (step / d));
        budget -= step;
        remaining = m_path.RemainingDistance();
    }
    Place(feet);
    m_velocity = (m_placed - from) / dt;
    if (updateRotation) {
        const Vector3 flat(m_velocity.x, 0, m_velocity.z);
        if (glm::length(flat) > kStill) transform().SetRotation(math::LookRotation(glm::normalize(flat)));
    }
    if (remaining > goal + kStill) return true;
    m_velocity = {0, 0, 0};
    return false;
}

KIKO_COMPONENT(NavMeshAgent);

}  // namespace kiko
