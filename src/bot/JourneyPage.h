#pragma once
// A picture of the built-in player's journey: what each frame cost and what happened in it, and
// one self-contained HTML page (no script, charts drawn as SVG) with the table of levels, the
// frame times with the busiest frames named, and coins, ads and rewards over the journey.

#include "bot/JourneyReport.h"
#include "platform/engine/Engine.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kiko::bot {

/// This thread's CPU time in seconds: a headless frame that waits on the network costs its work,
/// not its wait.
[[nodiscard]] double ThreadCpuSeconds();

/// The frames of a journey as they pass.
class JourneyTrace {
public:
    /// Call before each frame: the CPU time since the last call is the frame before it with the
    /// player's look after it. One clock read a frame.
    void BeforeFrame(const Engine& engine, const JourneyReport& report);
    /// Call after the journey's last frame.
    void End(const Engine& engine, const JourneyReport& report) { BeforeFrame(engine, report); }

    /// Something that happened in a frame: a scene load, a level's start, an ad on screen.
    struct Mark {
        std::size_t frame = 0;
        std::string what;
    };

    /// Records the frame that just ended, which cost `cpuSeconds` (the player's look after it
    /// included), and names what happened in it from the engine and the report as they are now.
    void Frame(double cpuSeconds, const Engine& engine, const JourneyReport& report);

    [[nodiscard]] const std::vector<float>& FrameMicros() const { return m_micros; }
    [[nodiscard]] const std::vector<Mark>& Marks() const { return m_marks; }
    /// What happened in frame `frame`, joined by commas; empty when nothing did.
    [[nodiscard]] std::string WhatHappened(std::size_t frame) const;

private:
    double m_last = -1;  // the CPU clock at the last BeforeFrame
    std::vector<float> m_micros;
    std::vector<Mark> m_marks;  // in frame order
    int m_scene = -1;
    std::size_t m_rows = 0;
    int m_ads = 0;
    std::size_t m_written = 0;  // log lines written by the end of the last frame
};

/// The page's HTML.
[[nodiscard]] std::string JourneyPage(const JourneyReport& report, const JourneyTrace& trace);

/// Writes the page to `file`; false, with the reason in `error`, when it cannot.
bool WriteJourneyPage(const std::filesystem::path& file, const JourneyReport& report, const JourneyTrace& trace,
                      std::string& error);

}  // namespace kiko::bot
