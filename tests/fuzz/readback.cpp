// The read-back of this run's kiko.log and analytics.jsonl from disk (what print log, expect log
// and print events read past the in-memory captures), over files whose run part is arbitrary
// bytes, as damage or a cut line would leave them: every entry walked, searched and printed.

#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/sdk/analytics/Analytics.h"

#include <fstream>
#include <string>

namespace {

// Puts the input where the run's part of `file` begins (it held only this run's lines).
void Damage(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const fs::path profile = kiko::fuzz::Scratch() / "readback";
    std::error_code ec;
    fs::remove_all(profile, ec);
    fs::create_directories(profile, ec);

    kiko::Log::ClearCapture();
    kiko::Log::SetFile(profile / "kiko.log");
    kiko::Log::SetCaptureLimit(1);
    for (int i = 0; i < 3; ++i) kiko::Log::Info("line " + std::to_string(i));
    Damage(profile / "kiko.log", data, size);
    kiko::Log::ForEach([](const kiko::LogEntry& e) {
        (void)kiko::Log::Format(e);
        return true;
    });
    (void)kiko::Log::Contains("line");
    kiko::Log::SetFile({});
    kiko::Log::SetCaptureLimit(4096);

    {
        kiko::Engine engine(kiko::EngineConfig{kiko::fuzz::Scratch() / "assets", {}, {}, profile, {}});
        kiko::AnalyticsRecorder& recorder = engine.Service<kiko::AnalyticsRecorder>();
        for (std::size_t i = 0; i <= kiko::AnalyticsRecorder::kCaptureLimit; ++i)
            recorder.Record({"service", "event", {{"n", static_cast<std::int64_t>(i)}}, 0});
        Damage(profile / "analytics.jsonl", data, size);
        recorder.ForEach([](const kiko::AnalyticsEvent& e) {
            (void)e.ToJsonLine();
            (void)e.Text("n");
            return true;
        });
    }
    kiko::Log::ClearCapture();
    return 0;
}
