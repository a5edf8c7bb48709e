#pragma once
// A texture: an asset record with a colour and, optionally, an image file (a PNG under the data
// folders), e.g. assets/Textures/Outfit1.json = { "color": [0.9, 0.3, 0.4, 1], "image": "Textures/Outfit1.png" }.
// Headless nothing reads the image; the window draws it where it can, else the colour.

#include "platform/engine/Asset.h"

#include <string>

namespace kiko {

struct Texture {
    Color color{1, 1, 1, 1};
    /// Data path of the image file, or "" for a plain colour.
    std::string image;

    static void Describe(TypeInfo<Texture>& t) {
        t.Field("color", &Texture::color);
        t.Field("image", &Texture::image);
    }
};

}  // namespace kiko
