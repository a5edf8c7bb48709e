#pragma once
// A temporary data folder and a running engine for tests.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace kiko::test {

/// A fresh folder under the system's temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    /// Writes `text` to `relative` (folders made as needed) and returns the full path.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

/// A test with an engine over a temporary assets folder; frames of 1/60 s.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Log::ClearCapture();
        StartEngine();
    }
    void TearDown() override { engine.reset(); }

    /// (Re)starts the engine, e.g. after writing scenes that must be in its build list.
    void StartEngine(const std::filesystem::path& prefsFile = {}) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{assets.Path(), {}, prefsFile, {}, {}});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(double s) { engine->RunFor(s, kFrame); }

    TempDir assets;
    std::unique_ptr<Engine> engine;
};

}  // namespace kiko::test
