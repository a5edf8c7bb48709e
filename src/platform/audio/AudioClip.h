#pragma once
// A sound asset: a clip file under assets/ describes the sound (Sound.h), and reading it compiles
// the description, so a clip that cannot be rendered is bad data at load. `length` is the compiled
// sound's length in seconds.

#include "platform/audio/Sound.h"
#include "platform/engine/Asset.h"

#include <memory>

namespace kiko {

struct AudioClip {
    /// Length in seconds.
    float length = 0;
    /// The compiled sound; shared with the mixer while a voice plays it.
    std::shared_ptr<const Sound> sound;
};

/// A clip file is a SoundDescription; its fields are checked and compiled as it is read.
template <>
struct Codec<AudioClip> {
    static void Read(const Json& j, AudioClip& v, ReadContext& c);
};

using Clip = Asset<AudioClip>;

}  // namespace kiko
