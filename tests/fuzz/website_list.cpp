// The internet probe's website list: checked at start as an overlay's file would be, then loaded
// as the probe loads it.

#include "FuzzSupport.h"

#include "ads/ConnectionManager.h"
#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kiko::QuonInternetAvailability::WebsiteSettings;
    kiko::fuzz::Write("assets/Resources/WebsiteSettingsData.json", data, size);
    kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, {}, {}, {}});
    try {
        (void)kiko::CheckGameData(engine);
    } catch (const kiko::DataError&) {
    }
    try {
        const auto settings = kiko::Asset<WebsiteSettings>::Load("Resources/WebsiteSettingsData");
        if (settings)
            for (const std::string& url : settings->websitesToPing) (void)url.size();
    } catch (const kiko::DataError&) {
    }
    kiko::Log::ClearCapture();
    return 0;
}
