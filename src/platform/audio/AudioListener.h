#pragma once
// Where the player's ears are, on the camera: sources whose `spatialBlend` is above 0 are
// attenuated by their distance to the enabled listener and panned by the side of it they are on.
// The listener enabled last is the one heard; without one every source is heard flat.

#include "platform/engine/Behaviour.h"

namespace kiko {

class AudioListener : public Behaviour {
public:
    static void Describe(TypeInfo<AudioListener>& /*t*/) {}

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kiko
