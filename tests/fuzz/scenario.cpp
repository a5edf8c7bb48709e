// Scenario scripts: read and every line checked, as the driver does before running any, against
// an engine over the shipped assets.

#include "FuzzSupport.h"

#include "app/Driver.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream out;
    kiko::app::Driver driver(kiko::fuzz::ShippedEngine(), 1.0 / 60, out);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    const kiko::app::DriverResult result = driver.Check(script);
    if (result.status != 0 && result.status != 2) __builtin_trap();  // checking reads, never runs
    kiko::Log::ClearCapture();
    return 0;
}
