/*
 * Turns fuzz inputs into files for readers that take a path. Both Write overloads end in the byte
 * version, which places the file under the one folder Scratch makes, while ShippedEngine reads the
 * shipped assets instead.
 */
#include "FuzzSupport.h"

#include "platform/engine/Engine.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kiko::fuzz {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kiko-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

std::filesystem::path Write(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    // Truncation keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) {
    return Write(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::filesystem::path ShippedAssets() { return KIKO_ASSETS_DIR; }

Engine& ShippedEngine() {
    // Held by pointer and never deleted, so no engine destructor runs during exit.
    static auto* engine = new Engine(EngineConfig{ShippedAssets(), {}, {}, {}, {}});
    return *engine;
}

}  // namespace kiko::fuzz
