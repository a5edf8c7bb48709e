// The settings and data files the game reads by path, each checked by its own type: the input's
// first byte chooses the file, the rest is its text, put in an overlay and read by the start-up
// check as a run would (the product settings, the in-app review's and the tracking prompt's
// answers, a cross-promotion card, an animator, the build list). Bad data must end in a DataError.

#include "FuzzSupport.h"

#include "platform/engine/DataCheck.h"
#include "platform/engine/Engine.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<const char*, 6> kFiles = {
        "Settings/Product.json",     "Review/InAppReview.json", "Settings/TrackingPrompt.json",
        "CrossPromos/Card1.json",    "Animators/Door.json",     "Scenes/BuildList.json",
    };
    if (size == 0) return 0;
    namespace fs = std::filesystem;
    const fs::path overlay = kiko::fuzz::Scratch() / "overlay";
    std::error_code ec;
    fs::remove_all(overlay, ec);
    kiko::fuzz::Write(fs::path("overlay") / kFiles[data[0] % kFiles.size()], data + 1, size - 1);
    try {
        // A fresh engine each time: an engine keeps what it has read.
        kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::ShippedAssets(), {overlay}, {}, {}, {}});
        (void)kiko::CheckGameData(engine);
    } catch (const kiko::DataError&) {
    }
    kiko::Log::ClearCapture();
    return 0;
}
