#pragma once
// The walkable surface of a scene: on its first frame it builds the navigation mesh from the
// scene's static solid colliders (those that belong to no rigid body, on active objects) and
// clears it again when it goes. Objects that come later (a level's props) are not part of it.

#include "platform/engine/Behaviour.h"
#include "platform/nav/NavMesh.h"

#include <cstdint>

namespace kiko {

class NavMeshSurface : public Behaviour {
public:
    /// Voxel width, metres; smaller is finer and slower to build.
    float cellSize = 0.4f;
    /// The walker the mesh must fit: radius, height, step and slope (degrees).
    float agentRadius = 0.5f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;

    static void Describe(TypeInfo<NavMeshSurface>& t);

    /// Builds the mesh from the colliders in the scene now.
    void BuildNavMesh();

    void Start() override { BuildNavMesh(); }
    void OnDestroy() override;

private:
    std::uint32_t m_built = 0;  // the generation of the mesh it built, 0 when none
};

}  // namespace kiko
