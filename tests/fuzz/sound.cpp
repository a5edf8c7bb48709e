// Sound clip files, which people write by hand: any text is read as a clip and, when it compiles,
// rendered (at most two seconds of it, from the start and from a mid-way offset), so that a
// description either is bad data with a message or renders finite samples.

#include "FuzzSupport.h"

#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<kiko::Json> json = kiko::ParseJson(text);
    if (!json) return 0;
    kiko::AudioClip clip;
    kiko::ReadContext context("Clip.json", true);
    try {
        kiko::Codec<kiko::AudioClip>::Read(*json, clip, context);
    } catch (const kiko::DataError&) {
        return 0;
    }
    std::vector<float> block(4096);
    for (const double offset : {0.0, clip.length / 2.0}) {
        kiko::SoundRenderer renderer;
        renderer.Start(clip.sound.get(), 48000, offset);
        for (int frames = 0; frames < 96000 && !renderer.Finished();) {
            std::fill(block.begin(), block.end(), 0.0f);
            const int n = renderer.Render(block.data(), static_cast<int>(block.size()), false);
            for (int i = 0; i < n; ++i)
                if (!std::isfinite(block[static_cast<std::size_t>(i)])) std::abort();
            frames += n;
        }
    }
    return 0;
}
