// The test ad network's settings: checked at start, then read by the network of a fresh engine,
// which falls back to its built-in behaviour on bad data.

#include "FuzzSupport.h"

#include "platform/engine/DataCheck.h"
#include "platform/sdk/ads/TestAdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiko::fuzz::Write("assets/Ads/TestAdNetwork.json", data, size);
    kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, {}, {}, {}});
    try {
        (void)kiko::CheckGameData(engine);
    } catch (const kiko::DataError&) {
    }
    (void)kiko::ads::TestAdNetwork::Current();
    kiko::Log::ClearCapture();
    return 0;
}
