#pragma once
// A picture: an asset record with its size in pixels and, optionally, its image file (a PNG under
// the data folders), e.g. assets/Sprites/Coin.json = { "width": 64, "height": 64, "image": "Sprites/Coin.png" }.
// Headless nothing reads the image; the window draws it where it can, else the image's colour.

#include "platform/engine/Asset.h"

#include <string>

namespace kiko {

struct Sprite {
    float width = 0;
    float height = 0;
    /// Data path of the image file, or "" for none.
    std::string image;

    static void Describe(TypeInfo<Sprite>& t) {
        t.Field("width", &Sprite::width);
        t.Field("height", &Sprite::height);
        t.Field("image", &Sprite::image);
    }
};

}  // namespace kiko
