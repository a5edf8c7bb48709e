#pragma once
// What the two remote-configuration targets share: an engine whose remote configuration has the
// given settings, and, once a fetch has ended, the fetched document activated and every value
// read through its string, number and boolean views.

#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/remoteconfig/RemoteConfig.h"

#include <filesystem>
#include <string>

namespace kiko::fuzz {

/// An engine over a scratch assets folder holding only the remote configuration's `settings`,
/// on a fixed network (without one every fetch fails before the document is read).
inline Engine* MakeRemoteConfigEngine(const std::string& settings) {
    namespace fs = std::filesystem;
    Write("assets/RemoteConfig/Settings.json", settings);
    const fs::path device = Write("Device.json", R"({ "internetReachability": "ReachableViaLocalAreaNetwork" })");
    fs::create_directories(Scratch() / "profile");
    return new Engine(EngineConfig{Scratch() / "assets", {}, {}, Scratch() / "profile", device});
}

inline void ActivateAndReadEveryValue(Engine& engine, remoteconfig::RemoteConfig& config) {
    bool activated = false;
    config.ActivateAsync([&](bool) { activated = true; });
    for (int i = 0; i < 10 && !activated; ++i) engine.Frame(1.0 / 60);
    if (!activated) __builtin_trap();
    for (const auto& [key, value] : config.AllValues()) {
        (void)value.StringValue();
        try {
            (void)value.DoubleValue();
        } catch (const remoteconfig::ValueError&) {
        }
        try {
            (void)value.BooleanValue();
        } catch (const remoteconfig::ValueError&) {
        }
    }
    Log::ClearCapture();
}

}  // namespace kiko::fuzz
