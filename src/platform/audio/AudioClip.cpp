/*
 * Turns clip JSON into a playable sound by reading the fields into a description and compiling
 * that once.
 */
#include "platform/audio/AudioClip.h"

namespace kiko {

void Codec<AudioClip>::Read(const Json& j, AudioClip& v, ReadContext& c) {
    SoundDescription description;
    Codec<SoundDescription>::Read(j, description, c);
    auto sound = std::make_shared<Sound>(CompileSound(description, c));
    v.length = static_cast<float>(sound->length);
    v.sound = std::move(sound);
}

}  // namespace kiko
