#pragma once
// A sound: an asset record with its length, e.g. assets/Audio/Menus.json = { "length": 42.5 }.

#include "platform/engine/Asset.h"

#include <string>

namespace kiko {

struct AudioClip {
    /// Length in seconds.
    float length = 0;

    static void Describe(TypeInfo<AudioClip>& t) { t.Field("length", &AudioClip::length); }
};

using Clip = Asset<AudioClip>;

}  // namespace kiko
