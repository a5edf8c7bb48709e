#pragma once
// Something the window draws: a primitive shape of a size in the object's space, in a material.
// Headless, what the game can see of it is its fields and whether it is enabled.

#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

#include <array>

namespace kiko {

class MeshRenderer : public Behaviour {
public:
    enum class Mesh { Box, Sphere, Capsule, Plane };
    friend constexpr auto EnumNames(Mesh) {
        return std::to_array<EnumEntry<Mesh>>(
            {{Mesh::Box, "Box"}, {Mesh::Sphere, "Sphere"}, {Mesh::Capsule, "Capsule"}, {Mesh::Plane, "Plane"}});
    }

    Mesh mesh = Mesh::Box;
    /// Extent of the shape along x, y and z before the transform's scale (a sphere's diameter,
    /// a capsule's width and height, a plane's width and depth).
    Vector3 size{1, 1, 1};
    /// Centre of the shape in the object's space.
    Vector3 center{0, 0, 0};
    Asset<Material> material;

    static void Describe(TypeInfo<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh);
        t.Field("size", &MeshRenderer::size);
        t.Field("center", &MeshRenderer::center);
        t.Field("material", &MeshRenderer::material);
    }
};

}  // namespace kiko
