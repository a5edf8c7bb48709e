#include "levels/DogAI.h"

namespace kiko {

void DogAI::Describe(TypeInfo<DogAI>& t) {
    t.Field("DestinationPoints", &DogAI::DestinationPoints);
    t.Field("currentDestination", &DogAI::currentDestination);
    t.Field("Marker", &DogAI::Marker);
}

KIKO_COMPONENT(DogAI);

}  // namespace kiko
