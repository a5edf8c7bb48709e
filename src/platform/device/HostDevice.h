#pragma once
// What the device layer reads from, and asks of, the machine it runs on: a Linux desktop, or a
// browser (web/HostDevice.cpp). Internal to the layer.

#include "platform/device/Device.h"

#include <string>

namespace kiko::detail {

struct HostFacts {
    std::string operatingSystem;
    std::string deviceModel;
    int systemMemorySize = 0;  // megabytes; 0: unknown
    float batteryLevel = -1;   // 0..1; -1: no battery
};

/// The host's operating system, model, memory and battery.
HostFacts ReadHost();
/// Whether an interface other than loopback is up with an address.
NetworkReachability HostReachability();
/// The origin of the page the program runs in; empty outside a browser.
std::string PageOrigin();
/// Opens `url`, an http or https address, in the user's browser without waiting for it.
void StartBrowser(const std::string& url);

}  // namespace kiko::detail
