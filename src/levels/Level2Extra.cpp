/*
 * Spawns a copy of the Stones object at this object's position on enabling, after Check has
 * required the reference.
 */
#include "levels/Level2Extra.h"

#include "levels/LevelSteps.h"
#include "platform/engine/Engine.h"

namespace kiko {
namespace {

void Check(const Level2Extra& extra, ReadContext& c) {
    levels::RequireAll(c, {{"Stones", static_cast<bool>(extra.Stones)}});
}

}  // namespace

void Level2Extra::Describe(TypeInfo<Level2Extra>& t) {
    t.Field("Stones", &Level2Extra::Stones);
    t.Validate(&Check);
}

// Another enabling adds another copy; earlier ones are not removed here.
void Level2Extra::OnEnable() { Instantiate(*Stones, transform().Position(), Stones->transform.Rotation()); }

KIKO_COMPONENT(Level2Extra);

}  // namespace kiko
