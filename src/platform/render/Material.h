#pragma once
// A material: an asset record shared by every renderer that names it, e.g.
// assets/Materials/Grass.json = { "color": [0.3, 0.7, 0.3, 1], "mainTexture": null, "shader": "Standard" }.
// Materials are the one kind of asset that game code changes while it runs (an outfit's texture
// swapped, a flash shader): `Edit` changes the shared record, so every renderer shows the change.

#include "platform/engine/Asset.h"
#include "platform/render/Texture.h"

#include <string>

namespace kiko {

struct Material {
    Color color{1, 1, 1, 1};
    Asset<Texture> mainTexture;
    /// The shader's name; the window draws "Standard" shaded and any other name unlit.
    std::string shader = "Standard";

    static void Describe(TypeInfo<Material>& t) {
        t.Field("color", &Material::color);
        t.Field("mainTexture", &Material::mainTexture);
        t.Field("shader", &Material::shader);
    }

    /// The shared record behind `material` for changing it at run time; throws MissingReference
    /// when the field is not set.
    static Material& Edit(const Asset<Material>& material) { return const_cast<Material&>(material.Require()); }
};

}  // namespace kiko
