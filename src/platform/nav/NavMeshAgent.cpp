#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/NavMesh.h"

#include <cmath>

namespace kiko {
namespace {

/// Moves shorter than this (metres) are standing still.
constexpr float kStill = 1e-3f;
/// Corners are walked through in at most this many legs a frame.
constexpr int kLegsPerFrame = 4;

NavMeshWorld& World() { return Engine::Current().Service<NavMeshWorld>(); }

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
    m_placed = feet;
    transform().SetPosition(feet + math::up * baseOffset);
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
        if (!m_warnedUnreachable) Log::Warning(NavPath::UnreachableWarning(gameObject().Name(), target));
        m_warnedUnreachable = true;
        m_destination.reset();
        m_velocity = {0, 0, 0};
        world.StopWalking(*this);
        return false;
    }
    m_warnedUnreachable = false;
    if (plan == NavPath::Plan::Snapped && !m_warnedSnap)
        Log::Warning(NavPath::SnapWarning(gameObject().Name(), target, m_path.End()));
    m_warnedSnap = plan == NavPath::Plan::Snapped;
    m_destination = m_path.End();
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
    return Plan(world, target);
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
    const Vector3 from = m_placed;
    Vector3 feet = from;
    float budget = speed * dt;
    float remaining = m_path.RemainingDistance();
    for (int leg = 0; leg < kLegsPerFrame && budget > 0 && remaining > stoppingDistance + kStill; ++leg) {
        const Vector3 corner = m_path.NextCorner();
        const Vector3 to = corner - feet;
        const float d = glm::length(to);
        const float step = std::min({budget, d, remaining - stoppingDistance});
        feet = d > 0 ? m_path.MoveStart(feet + to * (step / d)) : m_path.MoveStart(corner);
        budget -= step;
        remaining = m_path.RemainingDistance();
    }
    m_velocity = (feet - from) / dt;
    if (updateRotation) {
        const Vector3 flat(m_velocity.x, 0, m_velocity.z);
        if (glm::length(flat) > kStill) transform().SetRotation(math::LookRotation(glm::normalize(flat)));
    }
    Place(feet);
    if (remaining > stoppingDistance + kStill) return true;
    m_velocity = {0, 0, 0};
    return false;
}

KIKO_COMPONENT(NavMeshAgent);

}  // namespace kiko
