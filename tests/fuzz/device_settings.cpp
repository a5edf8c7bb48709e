// Device tiering's two texts, which may come from remote configuration: the device-settings JSON
// and the low-end model list, each applied to the device as the ad controller does.

#include "FuzzSupport.h"

#include "analytics/DeviceSettingsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <string>

namespace {

kiko::DeviceSettingsManager& Manager() {
    static auto* engine = new kiko::Engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, {}, {}, {}});
    static kiko::Ref<kiko::DeviceSettingsManager> manager =
        &kiko::GameObject::Create("DeviceSettingsManager").AddComponent<kiko::DeviceSettingsManager>();
    (void)engine;
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kiko::DeviceSettingsManager& manager = Manager();
    const std::string text(reinterpret_cast<const char*>(data), size);
    manager.ApplyDeviceSettings(text);
    manager.ApplyDeviceModelSettings(text);
    manager.GetJsonText(text);
    (void)manager.SaveJson(manager.deviceSettings);
    kiko::Log::ClearCapture();
    return 0;
}
