/*
 * Starts a background build of the navigation mesh from the scene's static colliders and keeps the
 * generation number the world returns for it. On destruction that number decides whether the
 * current mesh is still this surface's to clear.
 */
#include "platform/nav/NavMeshSurface.h"

#include <fmt/format.h>

namespace kiko {

void NavMeshSurface::Describe(TypeInfo<NavMeshSurface>& t) {
    t.Field("cellSize", &NavMeshSurface::cellSize);
    t.Field("agentRadius", &NavMeshSurface::agentRadius);
    t.Field("agentHeight", &NavMeshSurface::agentHeight);
    t.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    t.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    t.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

void NavMeshSurface::BuildNavMesh() {
    int colliders = 0;
    const NavMeshGeometry geometry = NavMeshGeometry::FromStaticColliders(&colliders);
    NavMeshWorld& world = Engine::Current().Service<NavMeshWorld>();
    // cellHeight is not a field of the surface, so it keeps its default of 0.1 m whatever cellSize
    // is set to.
    NavMeshBuildSettings settings;
    settings.cellSize = cellSize;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    m_built = world.BuildInBackground(geometry, settings, fmt::format("Navigation mesh built from {} colliders", colliders));
}

void NavMeshSurface::OnDestroy() {
    // Only its own mesh: a surface built later in another scene keeps its own.
    if (!m_built || !Engine::Running()) return;
    // Every build or clear changes the generation, so a different number means the mesh has since
    // been replaced or removed.
    NavMeshWorld& world = Engine::Current().Service<NavMeshWorld>();
    if (world.Generation() == m_built) world.Clear();
}

KIKO_COMPONENT(NavMeshSurface);

}  // namespace kiko
