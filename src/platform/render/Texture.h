#pragma once
// A texture: an asset record with a colour and, optionally, an image file (a PNG under the data
// folders), e.g. assets/Textures/Outfit1.json = { "color": [0.9, 0.3, 0.4, 1], "image": "Textures/Outfit1.png" }.
// An outfit's texture also names the colours of the model parts that wear it, by slot:
// { "color": [...], "hair": [0.3, 0.2, 0.1, 1], "top": [...], "skirt": [...] }; a slot left out
// (alpha 0) is not worn, so its parts are not drawn.
// Headless nothing reads the image; the window draws it where it can, else the colour.

#include "platform/engine/Asset.h"

#include <array>
#include <string>

namespace kiko {

struct Texture {
    /// The colours a model part can wear; `main` is `color`.
    enum class Slot { main, skin, hair, top, bottom, shoes, accent, skirt, hat };
    friend constexpr auto EnumNames(Slot) {
        using S = Slot;
        return std::to_array<EnumEntry<S>>({{S::main, "main"},
                                            {S::skin, "skin"},
                                            {S::hair, "hair"},
                                            {S::top, "top"},
                                            {S::bottom, "bottom"},
                                            {S::shoes, "shoes"},
                                            {S::accent, "accent"},
                                            {S::skirt, "skirt"},
                                            {S::hat, "hat"}});
    }
    Color color{1, 1, 1, 1};
    /// Data path of the image file, or "" for a plain colour.
    std::string image;
    /// Slot colours; alpha 0 means not worn.
    Color skin{0, 0, 0, 0}, hair{0, 0, 0, 0}, top{0, 0, 0, 0}, bottom{0, 0, 0, 0}, shoes{0, 0, 0, 0},
        accent{0, 0, 0, 0}, skirt{0, 0, 0, 0}, hat{0, 0, 0, 0};

    /// The colour of `slot` (alpha 0 when not worn).
    [[nodiscard]] const Color& Of(Slot slot) const {
        static constexpr std::array<Color Texture::*, 9> kSlots{&Texture::color,  &Texture::skin,   &Texture::hair,
                                                               &Texture::top,    &Texture::bottom, &Texture::shoes,
                                                               &Texture::accent, &Texture::skirt,  &Texture::hat};
        return this->*kSlots[static_cast<std::size_t>(slot)];
    }

    static void Describe(TypeInfo<Texture>& t) {
        t.Field("color", &Texture::color);
        t.Field("image", &Texture::image);
        t.Field("skin", &Texture::skin);
        t.Field("hair", &Texture::hair);
        t.Field("top", &Texture::top);
        t.Field("bottom", &Texture::bottom);
        t.Field("shoes", &Texture::shoes);
        t.Field("accent", &Texture::accent);
        t.Field("skirt", &Texture::skirt);
        t.Field("hat", &Texture::hat);
    }
};

}  // namespace kiko
