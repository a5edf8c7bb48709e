#pragma once
// The sound device through SDL2's audio: the default device (or the driver SDL_AUDIODRIVER names)
// at 48 kHz stereo floats, or what the device offers instead, with the mixer rendered on SDL's
// audio callback.

#include "platform/audio/Audio.h"

#include <memory>
#include <stdexcept>

namespace kiko {

/// Why no device could be opened: one line for the log.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Opens the default output device and starts it; throws AudioDeviceError.
[[nodiscard]] std::unique_ptr<AudioOutput> OpenSdlAudioOutput();

}  // namespace kiko
