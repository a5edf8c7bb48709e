#pragma once
// What the fuzz targets share. The readers under test read files, so each input is written to a
// file in a scratch folder of the process's own (removed at exit) before the reader runs.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kiko {
class Engine;
}

namespace kiko::fuzz {

/// The process's scratch folder, made on first use.
[[nodiscard]] const std::filesystem::path& Scratch();

/// Writes `size` bytes at `data` to `relative` under the scratch folder (folders made as needed)
/// and returns the file's path.
std::filesystem::path Write(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size);
/// Writes `text` to `relative` under the scratch folder and returns the file's path.
std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text);

/// The shipped assets folder.
[[nodiscard]] std::filesystem::path ShippedAssets();

/// An engine over the shipped assets, made on first use and kept for the process: its templates
/// stay loaded from one input to the next.
[[nodiscard]] Engine& ShippedEngine();

}  // namespace kiko::fuzz
