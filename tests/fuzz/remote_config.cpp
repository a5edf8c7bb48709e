// A remote-configuration document, fetched from the profile's file as the service does, activated,
// and every value read through its three views.

#include "FuzzSupport.h"
#include "RemoteConfigViews.h"

#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include <chrono>

namespace {

kiko::Engine& TheEngine() {
    static kiko::Engine* engine = kiko::fuzz::MakeRemoteConfigEngine(
        R"({ "profileFile": "remote-config.json", "document": "", "latency": 0 })");
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kiko::remoteconfig::RemoteConfig;
    kiko::Engine& engine = TheEngine();
    kiko::fuzz::Write("profile/remote-config.json", data, size);
    RemoteConfig& config = RemoteConfig::DefaultInstance();
    bool fetched = false;
    config.FetchAsync(std::chrono::seconds(0), [&](kiko::remoteconfig::TaskStatus) { fetched = true; });
    for (int i = 0; i < 10 && !fetched; ++i) engine.Frame(1.0 / 60);
    if (!fetched) __builtin_trap();  // a fetch from a file always ends
    kiko::fuzz::ActivateAndReadEveryValue(engine, config);
    return 0;
}
