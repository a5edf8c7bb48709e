/*
 * Ends the lost-pet level on arrival at home, provided the pet's own state says it was found; the
 * objects to hide and play come from Level4's Instance.
 */
#include "levels/Level4CollissionDetector.h"

#include "levels/Level4.h"

namespace kiko {
namespace {

void Check(const Level4CollissionDetector& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"AI", static_cast<bool>(level.AI)},
                          });
}

}  // namespace

void Level4CollissionDetector::Describe(TypeInfo<Level4CollissionDetector>& t) {
    t.Field("AI", &Level4CollissionDetector::AI);
    t.Validate(&Check);
}

void Level4CollissionDetector::Reached() {
    // Arriving without the pet returns before anything is changed.
    if (AI->Currentstate != DogAI::States::FoundBythePlayer) return;
    Level4& level = *Level4::Instance;
    levels::LockCamera(false);
    level.Dog->SetActive(false);
    levels::EndLevel(level.Level4End);
}

KIKO_COMPONENT(Level4CollissionDetector);

}  // namespace kiko
