#pragma once
// A picture: an asset record with its size in pixels, e.g. assets/Sprites/Coin.json =
// { "width": 64, "height": 64 }.

#include "platform/engine/Asset.h"

namespace kiko {

struct Sprite {
    float width = 0;
    float height = 0;

    static void Describe(TypeInfo<Sprite>& t) {
        t.Field("width", &Sprite::width);
        t.Field("height", &Sprite::height);
    }
};

}  // namespace kiko
