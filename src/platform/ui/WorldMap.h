#pragma once
// A view of the world seen from above, in the disc inscribed in the object's rectangle: the
// world point `centre` (x, z) in the middle, `range` metres from it to the rim, +z up and +x to
// the right, turned with the rectangle. The window draws the world's shapes there in their
// colours (the ground, paths, water, houses and trees); what lies beyond the rim is cut off.

#include "platform/engine/Behaviour.h"

namespace kiko {

class WorldMap : public Behaviour {
public:
    Vector2 centre{0, 0};
    float range = 10;

    static void Describe(TypeInfo<WorldMap>& t) {
        t.Field("centre", &WorldMap::centre);
        t.Field("range", &WorldMap::range);
    }
};

}  // namespace kiko
