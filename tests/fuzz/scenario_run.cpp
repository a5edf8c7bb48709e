// Scenario scripts run, not only checked: each input played on a fresh engine over the shipped
// assets from the loading scene, for at most 600 frames (ten seconds of the game), with the
// internet probe pointed at a closed local port. Whatever a script does, the run must end in one
// of the driver's statuses or the frame bound.

#include "FuzzSupport.h"

#include "app/Driver.h"
#include "app/Stop.h"
#include "platform/engine/Engine.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path overlay = [] {
        kiko::fuzz::Write("run-overlay/Resources/WebsiteSettingsData.json",
                          R"({"websitesToPing": ["http://127.0.0.1:9/"]})");
        return kiko::fuzz::Scratch() / "run-overlay";
    }();
    const fs::path profile = kiko::fuzz::Scratch() / "run-profile";
    std::error_code ec;
    fs::remove_all(profile, ec);
    fs::create_directories(profile, ec);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    try {
        kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::ShippedAssets(), {overlay}, profile / "prefs.db", profile, {}});
        engine.LoadSceneNow(0);
        std::ostringstream out;
        kiko::app::Driver driver(engine, 1.0 / 60, out);
        kiko::app::StopAfterFrames(600);
        const kiko::app::DriverResult result = driver.Run(script);
        if (result.status < 0 || result.status > 3) __builtin_trap();
    } catch (const kiko::app::Stopped&) {
    }
    kiko::app::StopAfterFrames(0);
    kiko::Log::ClearCapture();
    return 0;
}
