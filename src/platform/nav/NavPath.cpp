/*
 * Plans a path as a Detour corridor, a run of polygons between a start and a target, and answers
 * questions about it as its walker advances. Planning snaps both ends to the mesh, searches for
 * polygons, loads the corridor and stamps it with the mesh's generation; moving then shifts the
 * corridor's start, and corners are string-pulled afresh on each query. The stamp ties a path to
 * one mesh: after a rebuild or clear it reads as invalid and must be planned again before it can
 * be followed.
 */
#include "platform/nav/NavPath.h"

#include "platform/nav/NavMeshImpl.h"

#include <DetourPathCorridor.h>
#include <fmt/format.h>

#include <array>

namespace kiko {
namespace {

/// A point off the mesh by more than this, across, is reported as snapped.
constexpr float kSnapTolerance = 0.05f;
/// How far ahead (metres) a path is straightened where the mesh lets it.
constexpr float kLookAhead = 30;

// Internals takes in a background build first, so a call here may wait for the worker.
NavMeshWorld::Impl& World() { return Engine::Current().Service<NavMeshWorld>().Internals(); }
std::uint32_t Generation() { return Engine::Current().Service<NavMeshWorld>().Generation(); }

float Across(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

}  // namespace

namespace {

/// Up to this many corners are string-pulled at a time.
constexpr int kMaxCorners = 32;

// Stack buffers for findCorners, which must be asked for at most kMaxCorners. Detour sets the end
// flag on the last corner only when the list gets as far as the corridor's target.
struct CornerList {
    std::array<float, kMaxCorners * 3> verts{};
    std::array<unsigned char, kMaxCorners> flags{};
    std::array<dtPolyRef, kMaxCorners> refs{};
    int count = 0;
    [[nodiscard]] Vector3 At(int i) const { return nav::Vec(&verts[static_cast<std::size_t>(i) * 3]); }
    [[nodiscard]] bool ReachesEnd() const {
        return count > 0 && (flags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END);
    }
};

}  // namespace

// The corridor's buffer has the same size as the polygon array in PlanPath, so whatever findPath
// returns fits in it.
struct NavPath::Corridor {
    dtPathCorridor corridor;
    Corridor() { corridor.init(nav::kMaxPathPolys); }
};

NavPath::NavPath() : m_corridor(std::make_unique<Corridor>()) {}
NavPath::~NavPath() = default;
// A moved-from path has no corridor left: it may only be destroyed or assigned to.
NavPath::NavPath(NavPath&&) noexcept = default;
NavPath& NavPath::operator=(NavPath&&) noexcept = default;

// Clears first, so that every early return leaves an invalid path rather than the previous one.
NavPath::Plan NavPath::PlanPath(const Vector3& from, const Vector3& to, Reach reach) {
    Clear();
    NavMeshWorld::Impl& world = World();
    Vector3 start;
    Vector3 end;
    const dtPolyRef startRef = world.Nearest(from, start);
    const dtPolyRef endRef = world.Nearest(to, end);
    if (!startRef || !endRef) return Plan::Unreachable;
    std::array<dtPolyRef, nav::kMaxPathPolys> polys{};
    int count = 0;
    const dtStatus status = world.query->findPath(startRef, endRef, nav::Ptr(start), nav::Ptr(end), &world.filter,
                                                  polys.data(), &count, nav::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return Plan::Unreachable;
    // A partial result ends at the polygon nearest the goal among those reachable.
    const dtPolyRef last = polys[static_cast<std::size_t>(count - 1)];
    // Detour reports success for a partial path too, so the last polygon tells. A path cut off at
    // 256 polygons also counts as partial.
    const bool partial = last != endRef;
    if (partial) {
        if (reach == Reach::Whole) return Plan::Unreachable;
        Vector3 nearest = end;
        // The goal is not on the last polygon, so the target becomes the point of that polygon
        // closest to it.
        if (dtStatusFailed(world.query->closestPointOnPoly(last, nav::Ptr(end), &nearest.x, nullptr)))
            return Plan::Unreachable;
        end = nearest;
    }
    dtPathCorridor& c = m_corridor->corridor;
    // setCorridor sets only the target and the polygons; the position comes from reset, which
    // therefore goes first.
    c.reset(startRef, nav::Ptr(start));
    c.setCorridor(nav::Ptr(end), polys.data(), count);
    // A* over large polygons can wind; a straight look along the mesh takes what it can see.
    c.optimizePathVisibility(nav::Ptr(end), kLookAhead, world.query, &world.filter);
    m_generation = Generation();
    if (partial) return Plan::Partial;
    // Only the distance across counts: a target 1 m above the mesh is Planned, while one 0.3 m
    // beside it is Snapped.
    return Across(to, end) > kSnapTolerance ? Plan::Snapped : Plan::Planned;
}

void NavPath::Clear() {
    m_corridor->corridor.reset(0, nav::Ptr(Vector3(0, 0, 0)));
    m_generation = 0;
}

// Generation 0 marks a path that is cleared or was never planned.
bool NavPath::Valid() const {
    return m_generation != 0 && m_generation == Generation() && m_corridor->corridor.getPathCount() > 0;
}

Vector3 NavPath::End() const { return nav::Vec(m_corridor->corridor.getTarget()); }

Vector3 NavPath::Start() const { return nav::Vec(m_corridor->corridor.getPos()); }

// Detour slides the start along the surface and stops it at the mesh's edges, so the returned
// point can differ from the one asked for, and the caller must go on from the result. An invalid
// path returns the position unchanged.
Vector3 NavPath::MoveStart(const Vector3& position) {
    if (!Valid()) return position;
    NavMeshWorld::Impl& world = World();
    dtPathCorridor& c = m_corridor->corridor;
    c.movePosition(nav::Ptr(position), world.query, &world.filter);
    // As the walker moves, shortcuts to the corner after next come into view.
    CornerList list;
    list.count = c.findCorners(list.verts.data(), list.flags.data(), list.refs.data(), 2, world.query, &world.filter);
    if (list.count == 2) c.optimizePathVisibility(nav::Ptr(list.At(1)), kLookAhead, world.query, &world.filter);
    return Start();
}


// An invalid path gives no corners yet reports the end as reached. At most 32 corners come back,
// even when more are asked for.
void NavPath::Corners(std::vector<Vector3>& out, int maxCorners, bool* reachesEnd) const {
    out.clear();
    if (reachesEnd) *reachesEnd = true;
    if (!Valid() || maxCorners <= 0) return;
    CornerList list;
    NavMeshWorld::Impl& world = World();
    list.count = m_corridor->corridor.findCorners(list.verts.data(), list.flags.data(), list.refs.data(),
                                                  std::min(maxCorners, kMaxCorners), world.query, &world.filter);
    for (int i = 0; i < list.count; ++i) out.push_back(list.At(i));
    if (reachesEnd) *reachesEnd = list.ReachesEnd();
}

// Skips corners the walker is practically on: with a reach of 0.5 and corners 0.2 m and 1.5 m
// away, it steers for the second. If all three are within reach, it takes the target when the list
// gets there, otherwise the farthest corner found, so the walker keeps advancing.
Vector3 NavPath::SteerTarget(const Vector3& from, float reach) const {
    if (!Valid()) return End();
    constexpr int kAhead = 3;
    CornerList list;
    NavMeshWorld::Impl& world = World();
    list.count = m_corridor->corridor.findCorners(list.verts.data(), list.flags.data(), list.refs.data(), kAhead,
                                                  world.query, &world.filter);
    for (int i = 0; i < list.count; ++i)
        if (Across(list.At(i), from) > reach) return list.At(i);
    return list.ReachesEnd() || list.count == 0 ? End() : list.At(list.count - 1);
}

// Sums the legs between corners, height included: legs of 3 m and 4 m give 7.
float NavPath::RemainingDistance() const {
    if (!Valid()) return 0;
    CornerList list;
    NavMeshWorld::Impl& world = World();
    list.count = m_corridor->corridor.findCorners(list.verts.data(), list.flags.data(), list.refs.data(),
                                                  kMaxCorners, world.query, &world.filter);
    float d = 0;
    Vector3 at = Start();
    for (int i = 0; i < list.count; ++i) {
        d += glm::length(list.At(i) - at);
        at = list.At(i);
    }
    // Past the last corner found the rest is taken as a straight line, so a path of more than 32
    // corners may read short until the walker gets closer. This also covers an empty list, which
    // Detour gives when the start is almost at the target.
    if (!list.ReachesEnd()) d += glm::length(End() - at);
    return d;
}

// The warning functions only make the text; logging it, and how often, is up to the caller.
std::string NavPath::SnapWarning(const std::string& who, const Vector3& asked, const Vector3& used) {
    return fmt::format("{}: the destination ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh; going to the "
                       "nearest point on it ({:.2f}, {:.2f}, {:.2f})",
                       who, asked.x, asked.y, asked.z, used.x, used.y, used.z);
}

std::string NavPath::UnreachableWarning(const std::string& who, const Vector3& asked) {
    return fmt::format("{}: the destination ({:.2f}, {:.2f}, {:.2f}) cannot be reached on the navigation mesh; "
                       "staying where it is",
                       who, asked.x, asked.y, asked.z);
}

std::string NavPath::PartialWarning(const std::string& who, const Vector3& asked, const Vector3& used) {
    return fmt::format("{}: the destination ({:.2f}, {:.2f}, {:.2f}) cannot be reached on the navigation mesh; "
                       "going to the nearest point that can ({:.2f}, {:.2f}, {:.2f})",
                       who, asked.x, asked.y, asked.z, used.x, used.y, used.z);
}

}  // namespace kiko
