/*
 * Does all its work once, in Awake, with no step per frame; the two scene references are
 * registered by Describe and required by Check.
 */
#include "levels/Level16.h"

#include "levels/LevelSteps.h"

namespace kiko {
namespace {

void Check(const Level16& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"Boy", static_cast<bool>(level.Boy)},
                              {"LevelEndCutscene", static_cast<bool>(level.LevelEndCutscene)},
                          });
}

}  // namespace

void Level16::Describe(TypeInfo<Level16>& t) {
    t.Field("Boy", &Level16::Boy);
    t.Field("LevelEndCutscene", &Level16::LevelEndCutscene);
    t.Validate(&Check);
}

void Level16::Awake() {
    // A door is opened by deactivating its whole object; when nothing carries the tag, the loop
    // simply does nothing.
    for (GameObject* door : GameObject::FindGameObjectsWithTag("DOOR")) door->SetActive(false);
    Instance = this;
    CurrentState = States::GotoField;
    levels::ShowObjective("LETS GO HARVEST THE CROPS");
}

KIKO_COMPONENT(Level16);

}  // namespace kiko
