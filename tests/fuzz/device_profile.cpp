// The device profile named by --device: read by the start-up check and by the device layer of a
// fresh engine, then every value the game asks of the device.

#include "FuzzSupport.h"

#include "platform/device/Device.h"
#include "platform/engine/DataCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = kiko::fuzz::Write("Device.json", data, size);
    kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, {}, {}, file});
    try {
        (void)kiko::CheckGameData(engine);
    } catch (const kiko::DataError&) {
    }
    (void)kiko::SystemInfo::operatingSystem();
    (void)kiko::SystemInfo::deviceModel();
    (void)kiko::SystemInfo::systemMemorySize();
    (void)kiko::SystemInfo::graphicsMemorySize();
    (void)kiko::SystemInfo::batteryLevel();
    (void)kiko::Application::internetReachability();
    (void)kiko::Screen::width();
    (void)kiko::Screen::height();
    (void)kiko::Screen::dpi();
    (void)kiko::Screen::orientation();
    (void)kiko::Screen::safeArea();
    kiko::Log::ClearCapture();
    return 0;
}
