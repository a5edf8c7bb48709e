/*
 * Opens an SDL playback device and connects its callback to a mixer owned by the same object.
 * Construction goes from subsystem to device to mixer to unpausing, and destruction closes the
 * device before the subsystem. GetMixer hands callers the same mixer that SDL's audio thread
 * renders.
 */
#include "platform/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <fmt/format.h>

#include <optional>

namespace kiko {
namespace {

constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 512;  // ~11 ms at 48 kHz: a command is heard within one buffer

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioDeviceError(SDL_GetError());
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
        want.callback = &SdlAudioOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The mixer renders at any rate and buffer size; SDL converts format and channels.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (m_device == 0) {
            // Copied before the subsystem shuts down, since SDL owns the message. The destructor
            // does not run when a constructor throws, so the subsystem is released here.
            const std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            throw AudioDeviceError(why.empty() ? "no audio device" : why);
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        m_description = fmt::format("{} driver, {} Hz, 2 channels, {}-frame buffer", driver ? driver : "unknown",
                                    have.freq, have.samples);
        // Uses the rate the device granted, which may differ from kRate.
        m_mixer.emplace(have.freq);
        SDL_PauseAudioDevice(m_device, 0);
    }
    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(m_device);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Mixer& GetMixer() override { return *m_mixer; }
    [[nodiscard]] std::string Describe() const override { return m_description; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
        // The device starts only once the mixer is made.
        auto& output = *static_cast<SdlAudioOutput*>(self);
        // A stereo frame is two 4-byte floats, so 4096 bytes give 512 frames.
        output.m_mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    SDL_AudioDeviceID m_device = 0;
    // Empty until the device's rate is known; destroyed after the destructor body has closed the
    // device.
    std::optional<Mixer> m_mixer;
    std::string m_description;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace kiko
