#pragma once
// A character that walks its object over the navigation mesh (NavMesh.h) to a destination.
//
// Use:
//   agent.SetEnabled(true);                      // joins the mesh where the object stands
//   agent.SetDestination(target->Position());    // plans a path; the object walks it each frame
//   if (agent.remainingDistance() <= 1) agent.Stop();   // stands still and forgets the path
//   agent.SetEnabled(false);                     // leaves the mesh; the object stays where it is
//
// While it walks, the agent moves its object along the path at `speed` metres per second of game
// time (so it stands still at time scale 0), its feet on the mesh and the object `baseOffset`
// above them, facing where it goes; it stops `stoppingDistance` short of the destination along
// the path and keeps its destination. Moving the object by hand while it walks makes it plan
// again from where it was put.
//
// Bad destinations: one off the mesh (inside an obstacle, beside the walkable ground) is replaced
// by the nearest point on the mesh, with one warning line; one that cannot be reached (no mesh
// near it, or no way to it) leaves the agent standing where it is, with one warning line, and
// SetDestination returns false. Asking again for a destination within a metre of one warned
// about warns no more; asking for the same destination from the same place plans nothing new, so
// an agent sent somewhere every frame costs a plan only when its destination or its place changes.
//
// Asked while the mesh is still being built (NavMeshWorld::Pending), it keeps the destination and
// stands until the frame the mesh is taken in, when it plans and walks (pathPending meanwhile).

#include "platform/engine/Behaviour.h"
#include "platform/nav/NavPath.h"

#include <optional>
#include <vector>

namespace kiko {

class NavMeshWorld;

class NavMeshAgent : public Behaviour {
public:
    /// Walking speed, metres per second.
    float speed = 3.5f;
    /// How far short of the destination (along the path) it stops, metres.
    float stoppingDistance = 0;
    /// Height of the object's position above the agent's feet on the mesh, metres.
    float baseOffset = 0;
    /// Whether it turns its object to face where it walks.
    bool updateRotation = true;

    static void Describe(TypeInfo<NavMeshAgent>& t);

    /// Plans a path from the object's position to `target` and starts walking it. False (and the
    /// agent stands still) when the agent is disabled, there is no mesh, or `target` cannot be
    /// reached; true when it walks (to the nearest point on the mesh, for a target off it).
    bool SetDestination(const Vector3& target);
    /// Stops where it is and forgets its destination and path.
    void Stop();
    /// Puts the object at `position` (on the mesh when near it) and forgets the path.
    void Warp(const Vector3& position);

    /// Whether it has a destination it walks to or has reached.
    [[nodiscard]] bool hasPath() const { return m_destination.has_value(); }
    /// Where it walks to (on the mesh); its own position when it has no path.
    [[nodiscard]] Vector3 destination() const;
    /// Metres left along the path to the destination; 0 without a path.
    [[nodiscard]] float remainingDistance() const;
    /// Its movement in the last frame, metres per second; zero while it stands.
    [[nodiscard]] Vector3 velocity() const { return m_velocity; }
    /// The corners of the path ahead, from its feet to the destination (empty without a path).
    [[nodiscard]] std::vector<Vector3> path() const;
    /// Whether it is walking (it has a path and has not yet stopped at its end).
    [[nodiscard]] bool isWalking() const { return m_walkIndex >= 0; }
    /// Whether it waits for the mesh under way to plan the last destination asked for.
    [[nodiscard]] bool pathPending() const { return m_awaiting && m_asked.has_value(); }

    void OnDisable() override;

private:
    friend class NavMeshWorld;

    [[nodiscard]] Vector3 Feet() const;
    void Place(const Vector3& feet);
    /// Plans to `target` from the feet; false when it cannot be reached.
    bool Plan(NavMeshWorld& world, const Vector3& target);
    /// One frame of walking; false once it has stopped (it has arrived, or it cannot go on).
    bool Walk(NavMeshWorld& world, float dt);
    /// The mesh it waited for came (or the build was dropped): plans to the destination asked for.
    void MeshArrived();

    NavPath m_path;
    std::optional<Vector3> m_destination;  // on the mesh
    std::optional<Vector3> m_asked;         // the last destination asked for, as given
    Vector3 m_placed{0, 0, 0};               // where it last put its feet
    bool m_lastPlanFailed = false;
    bool m_awaiting = false;  // a call waits with the world for the mesh under way
    std::optional<Vector3> m_warnedSnap;         // the destination last warned about, per kind
    std::optional<Vector3> m_warnedUnreachable;
    Vector3 m_velocity{0, 0, 0};
    int m_walkIndex = -1;  // index in the world's walking list, or -1
};

}  // namespace kiko
