#pragma once
// Navigation: the walkable surface of a scene as a Recast/Detour polygon mesh, reached through
// `Engine::Current().Service<NavMeshWorld>()`.
//
// The mesh is built from triangles (NavMeshGeometry; a NavMeshSurface in the scene gathers them
// from the static solid colliders when the scene starts). Every build or clear changes the
// mesh's generation; paths planned on an older mesh read as invalid and are planned again.
//
// Points are looked up on the mesh within 5 m across and 2 m up or down: a point farther from
// any walkable surface is off the mesh, and a point inside an obstacle is taken to the nearest
// walkable point beside it.
//
// Each frame, in the navigation phase (after Update, routines and delayed calls, before the
// animators), the world moves the agents that are walking a path (NavMeshAgent.h); agents
// standing still cost nothing.

#include "platform/engine/Engine.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiko {

class NavMeshAgent;

/// What a mesh is built for: the voxel size and the walker it must fit.
struct NavMeshBuildSettings {
    /// Voxel width and height, metres.
    float cellSize = 0.4f;
    float cellHeight = 0.1f;
    /// The walker (the heroine, 0.3 m, with a margin): its radius keeps the mesh that far from
    /// walls, rounded up to whole voxels; it needs `agentHeight` of
    /// headroom, steps up at most `agentMaxClimb` and walks slopes up to `agentMaxSlope` degrees.
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

/// Triangles in world space that the mesh is built from, and the solids they enclose.
struct NavMeshGeometry {
    /// A convex solid: its outline seen from above (x, z, counter-clockwise) between two heights.
    /// Recast sees only surfaces, so the ground inside a solid is cut out by these.
    struct Solid {
        std::vector<float> outline;  // x, y, z per corner (y unused)
        float bottom = 0;
        float top = 0;

        bool operator==(const Solid&) const = default;
    };

    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle, outward faces counter-clockwise seen from outside
    std::vector<Solid> solids;

    bool operator==(const NavMeshGeometry&) const = default;

    /// A box of `size` around `center` in `t`'s local space (rotated and scaled with it).
    void AddBox(const Transform& t, const Vector3& center, const Vector3& size);
    /// An upright-or-tilted cylinder of `radius` between `bottom` and `top` (eight sides), for
    /// spheres and capsules.
    void AddCylinder(const Vector3& bottom, const Vector3& top, float radius);
    /// The solid colliders of the running engine's scene that belong to no rigid body and are not
    /// moved by an animator (a door, a hurdle), on active objects, in hierarchy order; `count`
    /// receives how many were taken.
    static NavMeshGeometry FromStaticColliders(int* count = nullptr);

private:
    void AddFace(int a, int b, int c, const Vector3& inside);
    /// The solid enclosed by the vertices from `first` on.
    void AddSolid(int first);
};

class NavMeshWorld final : public EngineService {
public:
    /// Made by `Engine::Service`; registers the agents' movement with `engine`.
    explicit NavMeshWorld(Engine& engine);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    /// Builds the mesh from `geometry`, replacing the current one. False, with an error line and
    /// no mesh, when nothing in it is walkable. The same geometry and settings as the last build
    /// that succeeded (a scene loaded again) take that build's tile instead of voxelising again.
    bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    /// Builds as Build does, the voxelising on a worker thread: the frame that asks does not pay
    /// for it. The mesh is taken in on the first frame after the worker is done, or as soon as
    /// anything asks for it (HasMesh, a sample, a path) and the world hands builds over at need
    /// (see HandOver). On success `built` is logged with ": N polygons" after it. Returns the
    /// mesh's generation.
    std::uint32_t BuildInBackground(NavMeshGeometry geometry, const NavMeshBuildSettings& settings, std::string built);
    /// Removes the mesh (and drops a build under way): walkers go in straight lines and agents
    /// stand still.
    void Clear();

    /// How a build under way reaches those who need the mesh.
    enum class HandOver {
        /// The first that needs it waits for the worker, so that to its users the mesh is there
        /// from the start, as if built at once: runs on the virtual clock repeat exactly (tests,
        /// the scenario driver).
        AtNeed,
        /// Nobody waits: a destination asked for meanwhile is planned in the navigation phase of
        /// the frame the mesh is taken in (AwaitMesh), and while one waits, frames keep to the
        /// wall clock (Engine::BeginOutsideWork), as they would on a phone (the window, the
        /// built-in player).
        WhenReady,
    };
    void SetHandOver(HandOver handOver) { m_handOver = handOver; }
    /// Whether the mesh is still being built and will come later: never when builds are handed
    /// over at need (asking waits for it, and the answer is false).
    [[nodiscard]] bool Pending() const;
    /// Calls `arrived` in the navigation phase of the first frame in which no build is pending
    /// (the mesh taken in, or the build dropped), before the agents walk. Callers keep at most one
    /// call waiting each and check in it that they are still there.
    void AwaitMesh(std::function<void()> arrived);

    /// Whether there is a mesh (waits for a build under way when builds are handed over at need).
    [[nodiscard]] bool HasMesh() const;
    /// Changes with every build and clear.
    [[nodiscard]] std::uint32_t Generation() const { return m_generation; }
    [[nodiscard]] int PolygonCount() const;
    /// The nearest point of the mesh to `point` (see the file comment), or false when it is off.
    [[nodiscard]] bool SamplePosition(const Vector3& point, Vector3& onMesh) const;

    /// Detour's mesh and query, shared by the navigation layer's sources only.
    struct Impl;
    [[nodiscard]] Impl& Internals() const {
        Settle();
        return *m_impl;
    }

private:
    friend class NavMeshAgent;

    void StartWalking(NavMeshAgent& agent);
    void StopWalking(NavMeshAgent& agent);
    void MoveAgents();

    struct Tile {
        std::vector<unsigned char> data;
        std::string error;  // what failed, when `data` is empty
    };
    /// Recast's voxel pipeline and Detour's tile for `geometry`; touches nothing else, so it runs
    /// on any thread.
    [[nodiscard]] static Tile BuildTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
    [[nodiscard]] bool Reusable(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
    /// Gives Detour a copy of the last build's tile; false, with an error line, when it fails.
    bool Install() const;
    /// Takes in the background build, waiting for its worker, if one is under way.
    void Settle() const;
    /// Takes in the background build if its worker is done.
    void TakeInIfDone() const;
    /// Takes in the background build as the hand-over says: waiting for it (AtNeed) or only if
    /// it is done (WhenReady).
    void TakeInAsHandedOver() const;
    /// Calls the waiters of AwaitMesh once no build is pending.
    void ServeWaiters();

    struct LastBuild {
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        std::vector<unsigned char> tile;
    };
    struct Background {
        std::future<Tile> work;
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        std::string built;
    };

    std::unique_ptr<Impl> m_impl;
    mutable LastBuild m_last;
    mutable std::optional<Background> m_pending;
    std::uint32_t m_generation = 0;
    std::vector<NavMeshAgent*> m_walking;  // agents with a path; each knows its index here
    HandOver m_handOver = HandOver::AtNeed;
    std::vector<std::function<void()>> m_waiters;  // AwaitMesh's calls, in order
    bool m_keepingTime = false;  // holds the engine's outside work for them
    int m_system = 0;
    Engine& m_engine;
};

}  // namespace kiko
