#pragma once
// The start-up check of the game's data: before the first frame, every scene of the build list,
// every template under Resources/ and every data file the code reads by a fixed path (settings
// records, default documents) is read once, in the assets folder and its overlays, together with
// every asset their fields name. The first fault is a DataError naming the file, the JSON path
// and what was expected, so bad data stops the start instead of a later step.
//
// A layer that reads a data file by path registers its check next to the reader, once:
//   KIKO_DATA_FILE("Settings/Product", ::kiko::CheckRecordFile<ProductSettings>);
// Checks not tied to one asset path (the device profile named on the command line) register
// with RegisterDataCheck. The templates read by the check stay loaded for the game to use.

#include "platform/engine/Engine.h"
#include "platform/engine/SceneReader.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace kiko {

/// Checks one data file found at an asset path; throws DataError at a fault.
using DataFileCheck = std::function<void(Engine&, const std::filesystem::path& file)>;

/// Registers the check of the data file at asset path `path` (no ".json"); it runs when the file
/// is in the assets folder or an overlay. A file under Resources/ registered here is no template.
bool RegisterDataFile(std::string path, DataFileCheck check);
/// Registers a check of data that has no fixed asset path; throws DataError at a fault.
bool RegisterDataCheck(std::function<void(Engine&)> check);

/// Reads `file` strictly as a record of type T: every key must be a field of T.
template <class T>
void CheckRecordFile(Engine& /*engine*/, const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext context(file.string(), true);
    T record;
    Codec<T>::Read(j, record, context);
}

/// What the check read.
struct DataCheckReport {
    std::size_t scenes = 0;
    std::size_t templates = 0;
    std::size_t dataFiles = 0;
};

/// Reads and checks the game's data as the engine's folders hold it; throws DataError at the first
/// fault (a missing or empty build list, or one naming a scene without a file, is one).
DataCheckReport CheckGameData(Engine& engine);

}  // namespace kiko

#define KIKO_DATA_CHECK_JOIN2(a, b) a##b
#define KIKO_DATA_CHECK_JOIN(a, b) KIKO_DATA_CHECK_JOIN2(a, b)
/// Registers the check of a data file at an asset path; put it next to the code that reads it.
#define KIKO_DATA_FILE(path, check)                                                             \
    static const bool KIKO_DATA_CHECK_JOIN(kikoDataFile_, __LINE__) [[maybe_unused]] = \
        ::kiko::RegisterDataFile(path, check)
/// Registers a check of data without a fixed asset path.
#define KIKO_DATA_CHECK(check)                                                             \
    static const bool KIKO_DATA_CHECK_JOIN(kikoDataCheck_, __LINE__) [[maybe_unused]] = \
        ::kiko::RegisterDataCheck(check)
