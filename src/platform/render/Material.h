#pragma once
// A material: an asset record shared by every renderer that names it, e.g.
// assets/Materials/Grass.json = { "color": "Grass", "mainTexture": null, "shader": "Standard" }, its
// colour named from the palette (Palette.h) or given as [r, g, b, a].
// Materials are the one kind of asset that game code changes while it runs (an outfit's texture
// swapped, a flash shader): `Edit` changes the shared record, so every renderer shows the change.

#include "platform/engine/Asset.h"
#include "platform/render/Palette.h"
#include "platform/render/Texture.h"

#include <string>

namespace kiko {

struct Material {
    PaletteColor color{Color{1, 1, 1, 1}};
    Asset<Texture> mainTexture;
    /// The shader's name; the window draws "Standard" shaded, "Water" shaded with moving ripples
    /// and any other name unlit.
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
