#pragma once
// A level's start point in the gameplay scene.

#include "platform/engine/Types.h"

namespace kiko {

struct SpawnPoints {
    /// Where the heroine starts: a position and rotation of the scene.
    Ref<Transform> SpawnPoint;

    static void Describe(TypeInfo<SpawnPoints>& t) { t.Field("SpawnPoint", &SpawnPoints::SpawnPoint); }
};

}  // namespace kiko
