#pragma once
// Detour's objects behind NavMeshWorld, for the navigation layer's sources only.

#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace kiko {

struct NavMeshWorld::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    /// Frees the mesh and its query.
    void Reset();
    /// The polygon nearest to `point` within the search box and the nearest point on it; 0 when none.
    dtPolyRef Nearest(const Vector3& point, Vector3& onMesh) const;

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};

namespace nav {
inline const float* Ptr(const Vector3& v) { return &v.x; }
inline Vector3 Vec(const float* p) { return {p[0], p[1], p[2]}; }
/// Polygons a path may cross.
inline constexpr int kMaxPathPolys = 256;
}  // namespace nav

}  // namespace kiko
