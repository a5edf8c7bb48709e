#pragma once
// A model: parts attached to the bones of a skeleton, e.g. assets/Models/Heroine/Body.json =
//   { "parts": [ { "bone": "Hips/Spine/Head", "shape": "Sphere", "size": [0.34, 0.34, 0.32],
//                  "position": [0, 0.12, 0], "material": "Materials/Heroine", "slot": "skin" } ] }.
// The skeleton is an object tree (bones with rest placements) that animation clips and spring
// bones move; a MeshRenderer that names the model draws each part where its bone stands. A model
// is shared by every renderer that names it, and the window builds its meshes once.

#include "platform/engine/Asset.h"
#include "platform/render/Material.h"

#include <array>
#include <string>
#include <vector>

namespace kiko {

struct ModelPart {
    /// The part's form, `size` its extent along x, y and z (the axis of round shapes is y).
    enum class Shape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Lathe, Extrusion };
    friend constexpr auto EnumNames(Shape) {
        using S = Shape;
        return std::to_array<EnumEntry<S>>({{S::Box, "Box"},
                                            {S::RoundedBox, "RoundedBox"},
                                            {S::Sphere, "Sphere"},
                                            {S::Capsule, "Capsule"},
                                            {S::Cylinder, "Cylinder"},
                                            {S::Cone, "Cone"},
                                            {S::Lathe, "Lathe"},
                                            {S::Extrusion, "Extrusion"}});
    }

    /// Slash path of the bone under the renderer's skeleton ("" is the skeleton's own object).
    std::string bone;
    Shape shape = Shape::Box;
    Vector3 size{1, 1, 1};
    /// Placement of the shape's centre in the bone's space; rotation as Euler angles in degrees.
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    /// RoundedBox: the radius of its edges, in metres.
    float radius = 0.02f;
    /// Lathe: (radius, height) points from bottom to top, as shares of half the width and of the
    /// height, turned about y. Extrusion: a convex or star-shaped outline in x and y as shares of
    /// the size (-0.5..0.5), pushed out along z.
    std::vector<Vector2> profile;
    /// Round shapes: segments around the axis.
    int segments = 10;
    Asset<Material> material;
    /// Which colour of the material's texture the part wears; a part whose slot the texture leaves
    /// unset is not drawn (an outfit without a skirt).
    Texture::Slot slot = Texture::Slot::main;

    static void Describe(TypeInfo<ModelPart>& t) {
        t.Field("bone", &ModelPart::bone);
        t.Field("shape", &ModelPart::shape);
        t.Field("size", &ModelPart::size);
        t.Field("position", &ModelPart::position);
        t.Field("rotation", &ModelPart::rotation);
        t.Field("radius", &ModelPart::radius);
        t.Field("profile", &ModelPart::profile);
        t.Field("segments", &ModelPart::segments);
        t.Field("material", &ModelPart::material);
        t.Field("slot", &ModelPart::slot);
    }
};

struct Model {
    std::vector<ModelPart> parts;

    static void Describe(TypeInfo<Model>& t) { t.Field("parts", &Model::parts); }
};

}  // namespace kiko
