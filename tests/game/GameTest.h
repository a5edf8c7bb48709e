#pragma once
// An engine over the shipped assets with a fresh preference store.

#include "TestEngine.h"

#include "platform/engine/PrefsStore.h"

namespace kiko::test {

class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        Log::ClearCapture();
        engine = std::make_unique<Engine>(EngineConfig{KIKO_ASSETS_DIR, {}, profile.Path() / "prefs.db", profile.Path(), {}});
    }
    void TearDown() override { engine.reset(); }

    void Seconds(double s) { engine->RunFor(s, kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    /// Loads scene `index` and runs the frame at whose end it comes.
    void EnterScene(int index) {
        engine->LoadScene(index);
        engine->Frame(kFrame);
    }
    [[nodiscard]] static int CountLogged(std::string_view text) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.text == text;
        return n;
    }

    TempDir profile;
    std::unique_ptr<Engine> engine;
};

}  // namespace kiko::test
