#pragma once
// Something the window draws: a primitive shape of a size in the object's space, in a material;
// or, when `model` names a model, the model's parts, each where its bone under `skeleton` stands.
// Headless, what the game can see of it is its fields and whether it is enabled.

#include "platform/engine/Behaviour.h"
#include "platform/render/Model.h"

#include <array>
#include <vector>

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
    /// Centre of the shape in the object's space; with a model, where the model's origin moves.
    Vector3 center{0, 0, 0};
    Asset<Material> material;
    /// Parts on bones, drawn instead of the primitive when set.
    Asset<Model> model;
    /// The object the model's bone paths start from; its own object when not set.
    Ref<Transform> skeleton;

    static void Describe(TypeInfo<MeshRenderer>& t);

    /// Finds the model's bones once, so drawing never searches the tree.
    void Awake() override;
    /// The bone of the model's part `part`, or null when it is gone (or not yet found).
    [[nodiscard]] const Transform* Bone(std::size_t part) const {
        return part < m_bones.size() ? m_bones[part].Get() : nullptr;
    }
    /// The same, searched under the skeleton when the renderer has not woken yet (an inactive
    /// tree drawn into a picture); for one-off drawing, never every frame.
    [[nodiscard]] const Transform* FindBone(std::size_t part) const;

private:
    std::vector<Ref<Transform>> m_bones;  // by part
};

}  // namespace kiko
