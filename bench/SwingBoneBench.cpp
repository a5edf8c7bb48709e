// Spring bones for 100 chains of 8 bones against 4 colliders, timed against a hand-written
// reference kernel of the same integration over plain arrays (same float math, parents before
// children, world placements composed from local transforms every frame). Reports the time of
// one SwingBone step, the reference's, their ratio (goal: at most 1.5) and the heap allocations of
// a whole steady frame of the rig (goal: 0).
//
// Run: swingbone_bench [--benchmark_filter=REGEX].

#include "CountingAllocator.h"

#include "motion/BoneColliderGroup.h"
#include "motion/SwingBone.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using kiko::Quaternion;
using kiko::Vector3;

constexpr double kFrame = 1.0 / 60;
constexpr int kChains = 100;
constexpr int kBones = 8;
// The reach of one bone: eight in a row put the last tail 0.4 units below the chain's root.
constexpr float kSegment = 0.05f;
// Offsets in the head's local space, shared by both rigs so that they test against the same
// spheres.
const Vector3 kColliders[4] = {{0, 0.1f, 0}, {0, -0.25f, 0.05f}, {0.12f, -0.1f, 0}, {-0.12f, -0.1f, 0}};
constexpr float kColliderRadius = 0.1f;

/// Where chain `c` hangs from the head, around its back.
Vector3 ChainRoot(int c) {
    // Spreads the chains over the quarter to three-quarter range of pi: c = 0 gives x and z of
    // about 0.106 and -0.106, c = 50 gives about 0 and -0.15.
    const float angle = 3.14159f * (0.25f + 0.5f * static_cast<float>(c) / kChains);
    return {0.15f * std::cos(angle), 0.12f, -0.15f * std::sin(angle)};
}

// ---- The reference kernel ---------------------------------------------------------------

struct Node {
    // Index into the rig's node list, -1 for the root. It must be lower than the node's own index,
    // since each pass reads the parent's placement before computing the child's.
    int parent = -1;
    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    // Spring state (bones only).
    bool spring = false;
    // The local rotation at setup, which the stiffness keeps pulling the bone back to.
    Quaternion restRotation{1, 0, 0, 0};
    Vector3 axis{0, 0, 0};
    float length = 0;
    // World positions of the tail after the last two steps. Their difference is the velocity, so
    // none is stored.
    Vector3 current{0, 0, 0}, prev{0, 0, 0};
};

// Gives zero for a vector too short to have a direction, where dividing would produce infinities
// or NaN.
Vector3 Normalize(const Vector3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vector3(0, 0, 0);
}

// Scaling the rotation's columns makes a point get scaled first, then rotated, then moved.
glm::mat4 LocalMatrix(const Vector3& p, const Quaternion& r, const Vector3& s) {
    glm::mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(p, 1);
    return m;
}

class ReferenceRig {
public:
    ReferenceRig() {
        // The order matters: Step expects the head at index 1, ahead of every bone.
        m_nodes.push_back({-1, {0, 1.5f, 0}});     // body
        m_nodes.push_back({0, {0, 0.3f, 0}});      // head
        for (int c = 0; c < kChains; ++c) {
            int parent = 1;
            for (int b = 0; b < kBones; ++b) {
                Node n{parent, b == 0 ? ChainRoot(c) : Vector3(0, -kSegment, 0)};
                n.spring = true;
                n.axis = {0, -1, 0};
                n.length = kSegment;
                // Taken before the push, so it is the index this bone is about to get and the next
                // one's parent. Chain 0 fills nodes 2 to 9, chain 1 starts at 10.
                parent = static_cast<int>(m_nodes.size());
                m_nodes.push_back(n);
            }
        }
        m_matrices.resize(m_nodes.size());
        m_rotations.resize(m_nodes.size());
        // The starting tails below are read from these world matrices.
        Pose();
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            Node& n = m_nodes[i];
            if (!n.spring) continue;
            n.restRotation = n.localRotation;
            // Equal positions start every bone at rest, with no velocity to carry into the first
            // step.
            n.current = n.prev = Vector3(m_matrices[i] * glm::vec4(n.axis * n.length, 1));
        }
    }

    // One pass does both jobs: each bone is swung and its world placement rebuilt before its
    // children read it. Only the forces scale with dt; the carried motion is per step, so results
    // depend on the step length.
    void Step(float dt, float stiffnessForce, float drag, const Vector3& external, float hitRadius) {
        const float stiffness = stiffnessForce * dt;
        const Vector3 outer = external * dt;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            Node& n = m_nodes[i];
            const glm::mat4 parentMatrix = n.parent < 0 ? glm::mat4(1.0f) : m_matrices[static_cast<std::size_t>(n.parent)];
            const Quaternion parentRotation = n.parent < 0 ? Quaternion(1, 0, 0, 0) : m_rotations[static_cast<std::size_t>(n.parent)];
            if (n.spring) {
                const Vector3 head(parentMatrix * glm::vec4(n.localPosition, 1));
                const Quaternion rest = parentRotation * n.restRotation;
                // Verlet step: a drag of 0.4 would keep 60 % of the last movement, then come the
                // pull along the rest direction and the outside force.
                Vector3 next = n.current + (n.current - n.prev) * (1.0f - drag) + rest * n.axis * stiffness + outer;
                // The bone cannot stretch, so the tail goes back to its fixed distance from the
                // head.
                next = head + Normalize(next - head) * n.length;
                for (const Vector3& k : m_colliderWorld) {
                    const float r = hitRadius + kColliderRadius;
                    const Vector3 offset = next - k;
                    // Squared lengths spare a square root for tails that touch nothing. A hit
                    // moves the tail to the sphere's surface and then restores the bone's length,
                    // and the next collider tests the tail already moved.
                    if (glm::dot(offset, offset) <= r * r)
                        next = head + Normalize(k + Normalize(offset) * r - head) * n.length;
                }
                // Has to come before current is overwritten, or the velocity would be lost.
                n.prev = n.current;
                n.current = next;
                // Turns the rest pose by the rotation from its axis to the new tail direction;
                // removing the parent's rotation makes it local, and normalizing stops rounding
                // errors from building up over many steps.
                const Quaternion world = kiko::math::FromToRotation(rest * n.axis, next - head) * rest;
                n.localRotation = glm::normalize(glm::inverse(parentRotation) * world);
            }
            m_matrices[i] = parentMatrix * LocalMatrix(n.localPosition, n.localRotation, n.localScale);
            m_rotations[i] = parentRotation * n.localRotation;
            // Bones start at index 2, so they meet the colliders where the head is in this same
            // step.
            if (i == 1)  // the head carries the colliders
                for (int k = 0; k < 4; ++k) m_colliderWorld[k] = Vector3(m_matrices[1] * glm::vec4(kColliders[k], 1));
        }
    }

    [[nodiscard]] Vector3 LastTail() const { return m_nodes.back().current; }

private:
    // The placement half of Step without springs, needed once before any tail exists.
    void Pose() {
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Node& n = m_nodes[i];
            const glm::mat4 parent = n.parent < 0 ? glm::mat4(1.0f) : m_matrices[static_cast<std::size_t>(n.parent)];
            const Quaternion parentRotation = n.parent < 0 ? Quaternion(1, 0, 0, 0) : m_rotations[static_cast<std::size_t>(n.parent)];
            m_matrices[i] = parent * LocalMatrix(n.localPosition, n.localRotation, n.localScale);
            m_rotations[i] = parentRotation * n.localRotation;
        }
    }

    std::vector<Node> m_nodes;
    std::vector<glm::mat4> m_matrices;
    std::vector<Quaternion> m_rotations;
    Vector3 m_colliderWorld[4];
};

// ---- The same rig on the engine ---------------------------------------------------------

class EngineRig {
public:
    EngineRig() : m_engine(kiko::EngineConfig{KIKO_ASSETS_DIR, {}, {}, {}, {}}) {
        kiko::GameObject& body = kiko::GameObject::Create("Body");
        body.transform.SetLocalPosition({0, 1.5f, 0});
        kiko::GameObject& head = kiko::GameObject::Create("Head");
        head.transform.SetParent(&body.transform, false);
        head.transform.SetLocalPosition({0, 0.3f, 0});
        auto& group = head.AddComponent<kiko::BoneColliderGroup>();
        group.Colliders.clear();
        for (const Vector3& offset : kColliders) group.Colliders.push_back({offset, kColliderRadius});

        kiko::GameObject& holder = kiko::GameObject::Create("Springs");
        // Inactive until the roots, colliders and gravity are set, so the component is switched on
        // with its full setup.
        holder.SetActive(false);
        m_springs = &holder.AddComponent<kiko::SwingBone>();
        for (int c = 0; c < kChains; ++c) {
            kiko::Transform* parent = &head.transform;
            for (int b = 0; b < kBones; ++b) {
                kiko::GameObject& bone = kiko::GameObject::Create("Bone");
                bone.transform.SetParent(parent, false);
                bone.transform.SetLocalPosition(b == 0 ? ChainRoot(c) : Vector3(0, -kSegment, 0));
                // Only the chain's top bone is listed; the other seven are to be reached through
                // its children.
                if (b == 0) m_springs->RootBones.emplace_back(bone.transform);
                parent = &bone.transform;
            }
        }
        m_springs->ColliderGroups = {group};
        m_springs->m_gravityPower = 1;
        holder.SetActive(true);
        m_engine.Frame(kFrame);
    }

    kiko::Engine& Engine() { return m_engine; }
    kiko::SwingBone& Springs() { return *m_springs; }

private:
    kiko::Engine m_engine;
    kiko::SwingBone* m_springs = nullptr;
};

// Times one SwingBone step and one reference step per iteration, each on its own rig.
void BM_SwingBones100x8Vs4Colliders(benchmark::State& state) {
    EngineRig rig;
    ReferenceRig reference;
    kiko::SwingBone& springs = rig.Springs();
    // 100 chains of 8 must give 800 entries, otherwise the ratio would compare unequal work.
    if (springs.m_verlet.size() != static_cast<std::size_t>(kChains * kBones)) {
        state.SkipWithError("the rig did not set up every bone");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        // Called directly, so the rest of the engine's frame stays out of the timing.
        springs.LateUpdate();
        const auto b = Clock::now();
        reference.Step(static_cast<float>(kFrame), springs.m_stiffnessForce, springs.m_dragForce,
                       springs.m_gravityDir * springs.m_gravityPower, springs.m_hitRadius);
        const auto c = Clock::now();
        ours += std::chrono::duration<double>(b - a).count();
        theirs += std::chrono::duration<double>(c - b).count();
        // The reported time is the engine's step alone; the reference shows up only in the
        // counters.
        state.SetIterationTime(std::chrono::duration<double>(b - a).count());
        benchmark::DoNotOptimize(springs.m_verlet.back().m_currentTail);
        benchmark::DoNotOptimize(reference.LastTail());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["reference_us"] = theirs / n * 1e6;
    // 1.2 would mean the engine's step takes 20 % longer than the reference.
    state.counters["ratio"] = ours / theirs;
    state.SetItemsProcessed(state.iterations() * kChains * kBones);
}
BENCHMARK(BM_SwingBones100x8Vs4Colliders)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The heap allocations of whole steady frames of the rig.
void BM_SwingBoneFrameAllocations(benchmark::State& state) {
    // Built before counting starts, so setup allocations are left out.
    EngineRig rig;
    kiko::bench::AllocationTally tally;
    for (auto _ : state) {
        const kiko::bench::CountAllocations counting(tally);
        rig.Engine().Frame(kFrame);
    }
    // An average: 3 allocations in 100 frames show as 0.03, while the label below appears from a
    // single one.
    state.counters["allocs_per_frame"] = static_cast<double>(tally.count) / static_cast<double>(state.iterations());
    if (tally.count != 0) state.SetLabel("steady frames allocate; KIKO_BENCH_TRACE_ALLOCS=1 shows where");
}
BENCHMARK(BM_SwingBoneFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
