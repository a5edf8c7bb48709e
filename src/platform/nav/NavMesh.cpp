// Sections: geometry from colliders; building the mesh (Recast, then Detour's tile); the world.

#include "platform/nav/NavMesh.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/physics/Collider.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kiko {

// ---- Geometry -----------------------------------------------------------------------------

void NavMeshGeometry::AddFace(int a, int b, int c, const Vector3& inside) {
    // Recast takes a triangle as walkable by the side its winding faces: turn each one outward.
    const auto at = [this](int i) { return nav::Vec(&vertices[static_cast<std::size_t>(i) * 3]); };
    // The cross product points to the side from which a, b, c run counter-clockwise; `outward`
    // runs from the solid's inside point to the triangle's centre. When they disagree, swapping b
    // and c flips the normal. With inside (0, 0, 0), the triangle (0,1,0), (1,1,0), (0,1,1) has
    // normal (0,-1,0) and a dot product of -1, so it is turned to face up.
    const Vector3 normal = glm::cross(at(b) - at(a), at(c) - at(a));
    const Vector3 outward = (at(a) + at(b) + at(c)) / 3.0f - inside;
    if (glm::dot(normal, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
}

// Takes every vertex from `first` to the end of the array as this solid's corners, so it must run
// right after they are appended and before another shape adds its own.
void NavMeshGeometry::AddSolid(int first) {
    // The convex hull of the corners seen from above (Andrew's monotone chain).
    std::vector<Vector2> points;
    Solid solid;
    solid.bottom = std::numeric_limits<float>::max();
    solid.top = std::numeric_limits<float>::lowest();
    for (std::size_t i = static_cast<std::size_t>(first) * 3; i < vertices.size(); i += 3) {
        // The points hold x and z, so from here on a point's `y` is the world's z.
        points.emplace_back(vertices[i], vertices[i + 2]);
        solid.bottom = std::min(solid.bottom, vertices[i + 1]);
        solid.top = std::max(solid.top, vertices[i + 1]);
    }
    std::sort(points.begin(), points.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Twice the signed area of the triangle o, a, b: positive for a left turn. The loops below
    // drop a corner at zero as well, which removes points along an edge and exact duplicates, such
    // as the top and bottom corners of an upright box that fall on the same spot.
    const auto turn = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(2 * points.size());
    std::size_t k = 0;
    for (const Vector2& p : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The way back, from the second-last point to the first, adds the other side of the hull.
    // `lower` keeps it from popping the corners that the first pass settled. `points.size() - 1`
    // needs at least one point; AddBox brings 8 and AddCylinder 16.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point, so the last entry repeats the first and is cut.
    hull.resize(k > 0 ? k - 1 : 0);
    // A shape that is a line or a point from above, such as a box with no width, encloses no
    // ground: it gets no solid, but its triangles stay in the geometry.
    if (hull.size() < 3) return;
    for (const Vector2& p : hull) solid.outline.insert(solid.outline.end(), {p.x, 0, p.y});
    solids.push_back(std::move(solid));
}

// Each corner goes through the transform by itself, so rotation and uneven scale need no special
// care. A mirroring scale does not spoil the winding either, because AddFace decides it from the
// world-space corners and the transformed centre.
void NavMeshGeometry::AddBox(const Transform& t, const Vector3& center, const Vector3& size) {
    const int base = static_cast<int>(vertices.size() / 3);
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // For example, corner 5 is 1 + 4: +x, -y, +z.
        const Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        const Vector3 p = t.TransformPoint(center + corner);
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    const Vector3 inside = t.TransformPoint(center);
    // Corners by bits: 1 = +x, 2 = +y, 4 = +z; two triangles for each of the six faces.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    // Each row walks round its face's rim, so cutting along the diagonal from f[0] to f[2] covers
    // the face once: {0, 2, 6, 4} gives 0, 2, 6 and 0, 6, 4. The direction of the walk does not
    // matter, as AddFace turns the triangles.
    for (const auto& f : kFaces) {
        AddFace(base + f[0], base + f[1], base + f[2], inside);
        AddFace(base + f[0], base + f[2], base + f[3], inside);
    }
    AddSolid(base);
}

// Builds two rings of eight vertices, the bottom one from `base` and the top one from `base + 8`,
// then joins them with 16 side triangles and closes them with six per end. The ring's corners lie
// on the circle, so the middles of its sides are only about 0.92 of the radius from the axis.
void NavMeshGeometry::AddCylinder(const Vector3& bottom, const Vector3& top, float radius) {
    constexpr int kSides = 8;
    const Vector3 axis = top - bottom;
    // Equal ends have no direction to normalise; up stands in, so the vertices do not become NaN.
    const Vector3 along = glm::length(axis) > 1e-6f ? glm::normalize(axis) : math::up;
    // The cross product with up shrinks to nothing as the axis nears the vertical, so from |y| =
    // 0.9 on, within about 26 degrees of it, `math::right` is used instead.
    const Vector3 side = std::abs(along.y) < 0.9f ? glm::normalize(glm::cross(along, math::up)) : math::right;
    const Vector3 other = glm::cross(along, side);
    const int base = static_cast<int>(vertices.size() / 3);
    for (int end = 0; end < 2; ++end) {
        const Vector3 c = end ? top : bottom;
        for (int i = 0; i < kSides; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
            const Vector3 p = c + (side * std::cos(a) + other * std::sin(a)) * radius;
            vertices.insert(vertices.end(), {p.x, p.y, p.z});
        }
    }
    const Vector3 inside = (bottom + top) * 0.5f;
    for (int i = 0; i < kSides; ++i) {
        const int j = (i + 1) % kSides;
        AddFace(base + i, base + j, base + kSides + j, inside);
        AddFace(base + i, base + kSides + j, base + kSides + i, inside);
        // Each end is a fan from its ring's first vertex. The triangles at i = 0 and i = 7 would
        // use that vertex twice, so only i = 1 to 6 add one.
        if (i > 0 && j > 0) {
            AddFace(base, base + i, base + j, inside);
            AddFace(base + kSides, base + kSides + i, base + kSides + j, inside);
        }
    }
    AddSolid(base);
}

NavMeshGeometry NavMeshGeometry::FromStaticColliders(int* count) {
    NavMeshGeometry geometry;
    int taken = 0;
    Engine::Current().ForEachObject([&](const GameObject& object) {
        // The mesh is not updated as things move, so colliders that an animator or a rigid body
        // can carry away are left out rather than fixed into it where they happen to stand.
        if (!object.ActiveInHierarchy() || object.GetComponentInParent<Animator>()) return true;
        for (const Collider* c : object.GetComponents<Collider>()) {
            if (!c->IsActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody()) continue;
            const Transform& t = object.transform;
            // Absolute, because a mirrored object has negative scales, which would make the radii
            // and heights below negative. Boxes do not use it: their corners take the whole
            // transform.
            const Vector3 scale = glm::abs(t.LossyScale());
            if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                geometry.AddBox(t, box->center(), box->size());
            } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                // The largest of the three scales is used, so a sphere stays round. Radius 0.5
                // under scale (1, 2, 1) gives r = 1 and a cylinder 2 m high around the centre.
                const float r = sphere->radius() * std::max({scale.x, scale.y, scale.z});
                const Vector3 centre = t.TransformPoint(sphere->center());
                geometry.AddCylinder(centre - math::up * r, centre + math::up * r, r);
            } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
                const float r = capsule->radius() * std::max(scale.x, scale.z);
                // `height` counts the round ends, so half of it cannot be less than the radius:
                // height 1 with radius 0.8 at scale 1 gives 0.8, not 0.5. The cylinder keeps its
                // full width up to the tips, where the capsule would narrow.
                const float half = std::max(capsule->height() * scale.y * 0.5f, r);
                const Vector3 centre = t.TransformPoint(capsule->center());
                const Vector3 up = t.Up();
                geometry.AddCylinder(centre - up * half, centre + up * half, r);
            } else {
                // Other kinds of collider add no geometry and are not counted in `taken`.
                continue;
            }
            ++taken;
        }
        return true;
    });
    if (count) *count = taken;
    return geometry;
}

// ---- Building -----------------------------------------------------------------------------

namespace {

// Detour's own limit on corners per polygon; its tile builder refuses a larger value.
constexpr int kVertsPerPoly = 6;
// Set on walkable polygons in BuildTile and demanded by the query filter in Impl's constructor.
// The two must agree, or no lookup finds a polygon.
constexpr unsigned short kWalkFlag = 1;
constexpr float kSearchAcross = 5;  // half extents of the box in which points are looked up
constexpr float kSearchUpDown = 2;

/// Recast's intermediate results, freed together.
struct RecastBuild {
    // False switches off Recast's logging and timers; failures are reported through Voxelise's
    // return text.
    rcContext context{false};
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    RecastBuild() = default;
    // The destructor frees raw pointers, so a copy would free them a second time.
    RecastBuild(const RecastBuild&) = delete;
    RecastBuild& operator=(const RecastBuild&) = delete;
    ~RecastBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

/// Recast's voxel pipeline over `geometry`: the polygon mesh and its height detail in `b`; an
/// empty text on success, else what failed.
std::string Voxelise(RecastBuild& b, const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, rcConfig& cfg) {
    const int nverts = static_cast<int>(geometry.vertices.size() / 3);
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    // Leaves before rcCalcBounds, which reads the first vertex without checking that there is one.
    if (ntris == 0) return "there is no geometry";
    cfg = {};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each limit is rounded to whole voxels on the strict side: headroom and radius up, climb
    // down. With the default settings that is 18 voxels of headroom, 4 of climb, and a radius of
    // 0.5 / 0.4 = 1.25 taken as 2, so the mesh keeps 0.8 m from walls.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // 12 m in voxels, 30 at the default cell size.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    // Contours kept within 0.6 voxels of the eroded edge, so that corners keep their clearance.
    cfg.maxSimplificationError = 0.6f;
    // Areas in cells: at 0.4 m a cell covers 0.16 square metres, so isolated patches below 64
    // cells (about 10 square metres) are dropped, and regions below 400 cells (64 square metres)
    // are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geometry.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Stops before any memory is taken for the grid. The limit is 16,777,216 cells, a square of
    // about 1638 m a side at the default cell size.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 4096L * 4096L)
        return fmt::format("the geometry spans {} by {} cells", cfg.width, cfg.height);

    rcContext* ctx = &b.context;
    if (!rcCreateHeightfield(ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "out of memory for the height field";
    // Marking only raises triangles that face up within the slope limit; the rest keep the null
    // area but are still rasterised, so walls and steep faces block the way. This is where the
    // winding set by AddFace counts.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), nverts, geometry.triangles.data(),
                            ntris, areas.data());
    if (!rcRasterizeTriangles(ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(), ntris,
                              *b.solid, cfg.walkableClimb))
        return "the triangles could not be rasterised";
    // This filter makes low obstacles within the climb walkable again, such as kerbs, so it runs
    // first: after the other two it could bring back spans they had ruled out for a drop or for
    // too little headroom.
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *b.solid);
    if (!rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact))
        return "out of memory for the compact height field";
    // Erosion pulls the floor back from walls and drops by the radius in voxels. The solids are
    // cut out afterwards, so their cuts add no further margin. Each cut ends one voxel below the
    // solid's top: a box from 0 to 2 m is cut up to 1.9 m at the default cell height, and its top
    // surface is left alone.
    if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *b.compact)) return "the walkable area could not be eroded";
    // The ground inside solids (under a house's walls) is no floor; their tops stay walkable.
    for (const NavMeshGeometry::Solid& solid : geometry.solids)
        rcMarkConvexPolyArea(ctx, solid.outline.data(), static_cast<int>(solid.outline.size() / 3), solid.bottom,
                             solid.top - cfg.ch, RC_NULL_AREA, *b.compact);
    // Monotone partitioning: no distance field, the fastest of Recast's partitions, and on open
    // ground with a few obstacles its long regions cost nothing in path quality that the
    // corridor's string pulling does not win back.
    if (!rcBuildRegionsMonotone(ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return "the regions could not be built";
    if (!rcBuildContours(ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return "the contours could not be built";
    if (!rcBuildPolyMesh(ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys)) return "the polygons could not be built";
    if (!rcBuildPolyMeshDetail(ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return "the height detail could not be built";
    // The steps above can all succeed and still leave no polygon, for instance when everything is
    // too steep or too narrow.
    if (b.polys->npolys == 0) return "nothing in it is walkable";
    return {};
}

}  // namespace

NavMeshWorld::Impl::Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
}

NavMeshWorld::Impl::~Impl() { Reset(); }

// The query refers to the mesh, so it goes first. The null pointers let Reset run again and are
// how the rest of the class knows that there is no mesh.
void NavMeshWorld::Impl::Reset() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
}

// Returns 0 without a mesh, on a failed query, or when no walkable polygon touches the search box;
// Detour reports that last case as a success with a zero reference, hence the second test.
// `onMesh` is written only when a polygon is found.
dtPolyRef NavMeshWorld::Impl::Nearest(const Vector3& point, Vector3& onMesh) const {
    if (!query) return 0;
    const float extents[3] = {kSearchAcross, kSearchUpDown, kSearchAcross};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(nav::Ptr(point), extents, &filter, &ref, nearest)) || !ref) return 0;
    onMesh = nav::Vec(nearest);
    return ref;
}

// ---- The world ----------------------------------------------------------------------------

NavMeshWorld::NavMeshWorld(Engine& engine) : m_impl(std::make_unique<Impl>()), m_engine(engine) {
    m_system = engine.AddSystem(FramePhase::Navigation, [this] { MoveAgents(); });
}

// Agents still in the list get index -1, so none keeps a place in a list that is gone. A
// background build still running is waited for when its future is destroyed.
NavMeshWorld::~NavMeshWorld() {
    for (NavMeshAgent* agent : m_walking) agent->m_walkIndex = -1;
    if (m_keepingTime) m_engine.EndOutsideWork();
    m_engine.RemoveSystem(m_system);
}

NavMeshWorld::Tile NavMeshWorld::BuildTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    RecastBuild b;
    rcConfig cfg;
    if (std::string failed = Voxelise(b, geometry, settings, cfg); !failed.empty()) return Tile{{}, std::move(failed)};
    rcPolyMesh& pm = *b.polys;
    // Recast leaves these flags for the caller to set; without the walk flag the query filter
    // passes over a polygon.
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // Detour takes these three in metres, unlike the voxel counts in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Copies everything `params` points at into one block, so Recast's results may be freed when
    // `b` goes out of scope.
    if (!dtCreateNavMeshData(&params, &data, &size)) return Tile{{}, "Detour refused its data"};
    Tile tile{std::vector<unsigned char>(data, data + size), {}};
    dtFree(data);
    return tile;
}

// An empty tile means that nothing has been built or the last attempt failed, so a failure is
// tried again rather than remembered. The comparison is exact: one vertex that differs at all
// means a new build.
bool NavMeshWorld::Reusable(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
    return !m_last.tile.empty() && m_last.geometry == geometry && m_last.settings == settings;
}

// Clear comes first, so a failed build leaves no mesh and a background build cannot come in later
// over this one. Replacing a mesh raises the generation twice, once in Clear and once on success.
bool NavMeshWorld::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    Clear();
    if (!Reusable(geometry, settings)) {
        Tile tile = BuildTile(geometry, settings);
        m_last = LastBuild{geometry, settings, std::move(tile.data)};
        if (m_last.tile.empty()) {
            Log::Error("The navigation mesh was not built: " + tile.error);
            return false;
        }
    }
    if (!Install()) return false;
    ++m_generation;
    return true;
}

// The generation rises when the build starts, not when its mesh is taken in, so the number
// returned here is the one the mesh will have. Returns 0 only if a reused tile cannot be
// installed.
std::uint32_t NavMeshWorld::BuildInBackground(NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
                                              std::string built) {
    Clear();
    if (Reusable(geometry, settings)) {
        if (!Build(geometry, settings)) return 0;
        Log::Info(fmt::format("{}: {} polygons", built, PolygonCount()));
        return m_generation;
    }
    // The worker gets its own copy of the geometry; the pending build keeps one to remember.
    std::future<Tile> work = std::async(std::launch::async, [geometry, settings] { return BuildTile(geometry, settings); });
    m_pending = Background{std::move(work), std::move(geometry), settings, std::move(built)};
    return ++m_generation;
}

void NavMeshWorld::TakeInIfDone() const {
    // A wait of zero seconds only asks. The answer can become ready because the task was launched
    // with std::launch::async; a deferred one would never report it.
    if (m_pending && m_pending->work.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Settle();
}

void NavMeshWorld::TakeInAsHandedOver() const {
    if (m_handOver == HandOver::AtNeed) Settle();
    else TakeInIfDone();
}

void NavMeshWorld::Settle() const {
    if (!m_pending) return;
    // The build is moved out and `m_pending` emptied before anything else, because PolygonCount
    // below calls Settle again and must find nothing to do.
    Background pending = std::move(*m_pending);
    m_pending.reset();
    Tile tile = pending.work.get();
    m_last = LastBuild{std::move(pending.geometry), pending.settings, std::move(tile.data)};
    if (m_last.tile.empty()) {
        Log::Error("The navigation mesh was not built: " + tile.error);
        return;
    }
    if (Install()) Log::Info(fmt::format("{}: {} polygons", pending.built, PolygonCount()));
}

// Overwrites the mesh and query pointers without freeing what they held, so Clear must have run
// before; Build and BuildInBackground both begin with it.
bool NavMeshWorld::Install() const {
    // Detour owns (and frees) the copy it is given.
    const int size = static_cast<int>(m_last.tile.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(m_last.tile.size(), DT_ALLOC_PERM));
    if (data) std::copy(m_last.tile.begin(), m_last.tile.end(), data);
    m_impl->mesh = dtAllocNavMesh();
    m_impl->query = dtAllocNavMeshQuery();
    if (!data || !m_impl->mesh || !m_impl->query || dtStatusFailed(m_impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!m_impl->mesh || !m_impl->mesh->getTileAt(0, 0, 0)) dtFree(data);
        m_impl->Reset();
        Log::Error("The navigation mesh was not built: Detour could not take its data");
        return false;
    }
    // 2048 is the size of the query's node pool, which bounds how far one path search can spread.
    if (dtStatusFailed(m_impl->query->init(m_impl->mesh, 2048))) {
        m_impl->Reset();
        Log::Error("The navigation mesh was not built: out of memory for its query");
        return false;
    }
    return true;
}

// Leaves the generation alone when there is neither a build nor a mesh to drop. `m_last` stays, so
// building the same geometry again only has to install its tile.
void NavMeshWorld::Clear() {
    if (m_pending) {
        m_pending.reset();  // waits for its worker
        ++m_generation;
    }
    if (!m_impl->mesh) return;
    m_impl->Reset();
    ++m_generation;
}

bool NavMeshWorld::Pending() const {
    TakeInAsHandedOver();
    return m_pending.has_value();
}

void NavMeshWorld::AwaitMesh(std::function<void()> arrived) {
    m_waiters.push_back(std::move(arrived));
    // Headless frames would otherwise run far ahead of the worker while someone stands waiting.
    if (!m_keepingTime) m_engine.BeginOutsideWork();
    // However many waiters join, the outside work is begun once and ended once, in ServeWaiters or
    // the destructor.
    m_keepingTime = true;
}

void NavMeshWorld::ServeWaiters() {
    // Ended before the waiters run, so that one which calls AwaitMesh again begins it afresh and
    // its flag is not cleared afterwards.
    if (m_keepingTime) m_engine.EndOutsideWork();
    m_keepingTime = false;
    // A waiter may wait again (a new build started meanwhile): those join a fresh list.
    std::vector<std::function<void()>> waiters;
    waiters.swap(m_waiters);
    for (const auto& arrived : waiters) kiko::Guard(arrived);
}

bool NavMeshWorld::HasMesh() const {
    TakeInAsHandedOver();
    return m_impl->mesh != nullptr;
}

int NavMeshWorld::PolygonCount() const {
    // Waits for a build under way whatever the hand-over, unlike HasMesh; a caller that must not
    // block asks Pending first.
    Settle();
    const dtNavMesh* mesh = m_impl->mesh;
    if (!mesh) return 0;
    int n = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) n += tile->header->polyCount;
    return n;
}

bool NavMeshWorld::SamplePosition(const Vector3& point, Vector3& onMesh) const {
    Settle();
    return m_impl->Nearest(point, onMesh) != 0;
}

// Keeps the rule that `m_walking[agent.m_walkIndex]` is the agent itself, with -1 for one that is
// not listed. A second call changes nothing.
void NavMeshWorld::StartWalking(NavMeshAgent& agent) {
    if (agent.m_walkIndex >= 0) return;
    agent.m_walkIndex = static_cast<int>(m_walking.size());
    m_walking.push_back(&agent);
}

void NavMeshWorld::StopWalking(NavMeshAgent& agent) {
    const int i = agent.m_walkIndex;
    if (i < 0) return;
    // Removes in constant time by moving the last agent into the gap: stopping A in [A, B, C]
    // leaves [C, B], with C at index 0. If the agent is itself the last, its index is written here
    // too, so setting -1 has to come at the end.
    NavMeshAgent* last = m_walking.back();
    m_walking[static_cast<std::size_t>(i)] = last;
    last->m_walkIndex = i;
    m_walking.pop_back();
    agent.m_walkIndex = -1;
}

void NavMeshWorld::MoveAgents() {
    // The mesh comes in first, then the waiters run, then the agents move, so a path planned by a
    // waiter can be walked in the same frame. All but the moving also happens in frames where no
    // time passes.
    TakeInIfDone();
    if (!m_waiters.empty() && !m_pending) ServeWaiters();
    const auto dt = static_cast<float>(m_engine.GetClock().deltaTime);
    if (dt <= 0) return;
    // Backwards, so that an agent that stops (swapped out for the last one) is not skipped; the
    // walk moves transforms only and calls no game code, so the list changes only here.
    for (std::size_t i = m_walking.size(); i-- > 0;) {
        NavMeshAgent& agent = *m_walking[i];
        if (!agent.Walk(*this, dt)) StopWalking(agent);
    }
}

}  // namespace kiko
