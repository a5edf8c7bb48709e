#pragma once
// What the two remote-configuration targets do once a fetch has ended: activate the fetched
// document and read every value through its string, number and boolean views.

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/remoteconfig/RemoteConfig.h"

namespace kiko::fuzz {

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
