/*
 * Measures what a journey's frames cost in this thread's CPU time and turns that, with the
 * report's level rows, into one HTML page. JourneyTrace gathers while the game runs: two
 * BeforeFrame calls bound a frame, and Frame stores its cost and names what changed in the scene,
 * rows, ads and log since the last one. JourneyPage then builds the table and charts as strings,
 * and WriteJourneyPage saves them. Before that, End must have added the last frame and the report
 * must have read its totals.
 */
#include "bot/JourneyPage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include <time.h>

namespace kiko::bot {
namespace {

// The charts' colours; the page test looks for them in a screenshot.
constexpr const char* kFrameColour = "#1c7ed6";
constexpr const char* kBusyColour = "#e8590c";
constexpr const char* kCoinColour = "#2f9e44";
constexpr const char* kAdColour = "#ae3ec9";
constexpr const char* kRewardColour = "#f08c00";

// One chart's drawing area inside its SVG.
struct Area {
    double width = 960, height = 300;
    // The side margins hold the tick labels; the plot itself is 960 - 64 - 64 = 832 by 300 - 16 -
    // 40 = 244 pixels.
    double left = 64, right = 64, top = 16, bottom = 40;
    [[nodiscard]] double PlotWidth() const { return width - left - right; }
    [[nodiscard]] double PlotHeight() const { return height - top - bottom; }
};

// Makes text fit for element content and for double-quoted attributes. Going one character at a
// time means the & of an entity just written is not escaped again.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Takes microseconds and changes unit at 1000: 950 gives "950.0 µs", 1500 gives "1.50 ms".
std::string Duration(double micros) {
    return micros >= 1000 ? fmt::format("{:.2f} ms", micros / 1000) : fmt::format("{:.1f} µs", micros);
}

int Total(const std::map<ads::AdFormat, int>& shown) {
    int n = 0;
    for (const auto& entry : shown) n += entry.second;
    return n;
}

std::string AdsText(const std::map<ads::AdFormat, int>& shown) {
    std::string text;
    for (const auto& [format, count] : shown)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", EnumName(format), count);
    return text.empty() ? "none" : text;
}

// The frame times on a logarithmic scale, the busiest frame of each pixel column drawn, the
// goals as dashed lines, and the busiest frames of the journey numbered; their list follows.
std::string FrameChart(const JourneyTrace& trace) {
    const std::vector<float>& micros = trace.FrameMicros();
    const Area a;
    std::string svg = fmt::format(R"(<svg class="chart" xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" )"
                                  R"(viewBox="0 0 {} {}" role="img" aria-label="frame times">)",
                                  a.width, a.height, a.width, a.height);
    svg += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#f8f9fa" stroke="#ced4da"/>)", a.left, a.top,
                       a.PlotWidth(), a.PlotHeight());
    if (micros.empty()) return svg + "</svg><p>No frames.</p>";
    const float busiest = *std::ranges::max_element(micros);
    // The scale covers whole powers of ten from 1 µs, at least four, so a fast journey still
    // reaches up to 10 ms. A busiest frame of 16000 µs has a logarithm of about 4.2, which rounds
    // up to 5 and puts the top at 100 ms.
    const int decades = std::max(4, static_cast<int>(std::ceil(std::log10(std::max(busiest, 1.0f)))));
    // SVG counts y downwards, hence the 1 - v / decades. With 4 decades, 1000 µs lies at 16 + 244
    // * (1 - 3/4) = 77. Times under 1 µs, zero included, sit on the bottom edge.
    auto y = [&](double us) {
        const double v = std::clamp(std::log10(std::max(us, 1.0)), 0.0, static_cast<double>(decades));
        return a.top + a.PlotHeight() * (1 - v / decades);
    };
    const std::size_t n = micros.size();
    // The first frame is on the left edge and the last on the right; the divisor is at least 1 so
    // that a single frame does not divide by zero.
    auto x = [&](double frame) { return a.left + a.PlotWidth() * frame / static_cast<double>(std::max<std::size_t>(n - 1, 1)); };
    for (int d = 0; d <= decades; ++d) {
        const double us = std::pow(10.0, d);
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#e9ecef"/>)", a.left,
                           a.left + a.PlotWidth(), y(us), y(us));
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end" font-size="11">{}</text>)", a.left - 6,
                           y(us) + 4, Escape(us >= 1000 ? fmt::format("{:g} ms", us / 1000) : fmt::format("{:g} µs", us)));
    }
    for (const auto& [us, label] : {std::pair{167.0, "167 µs"}, std::pair{1000.0, "1 ms"}})
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#fa5252" stroke-dasharray="6 4"/>)"
                           R"(<text x="{}" y="{:.1f}" font-size="11" fill="#fa5252">{}</text>)",
                           a.left, a.left + a.PlotWidth(), y(us), y(us), a.left + a.PlotWidth() + 4, y(us) + 4, label);
    // The busiest frame of each pixel column.
    const auto columns = static_cast<std::size_t>(a.PlotWidth());
    // Frames per column, rounded up so that the points do not outnumber the columns: 2000 frames
    // over 832 columns give (2000 + 831) / 832 = 3 frames to a point. With fewer frames than
    // columns it is 1.
    const std::size_t per = std::max<std::size_t>(1, (n + columns - 1) / columns);
    std::string points;
    for (std::size_t begin = 0; begin < n; begin += per) {
        const std::size_t end = std::min(n, begin + per);
        // The peak, unlike an average, keeps a single slow frame visible. It is drawn at its own
        // frame's x, not the group's start, to line up with the numbered circles.
        const auto top = std::max_element(micros.begin() + static_cast<std::ptrdiff_t>(begin),
                                          micros.begin() + static_cast<std::ptrdiff_t>(end));
        points += fmt::format("{:.1f},{:.1f} ", x(static_cast<double>(top - micros.begin())), y(*top));
    }
    svg += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="2" points="{}"/>)", kFrameColour, points);
    svg += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" font-size="12">frames of the journey ({})</text>)",
                       a.left + a.PlotWidth() / 2, a.height - 10, n);

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    const std::size_t shown = std::min<std::size_t>(8, n);
    // Sorts frame numbers rather than times, since the number gives the position and the key for
    // WhatHappened. Only the first `shown` places are put in order.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t i, std::size_t j) { return micros[i] > micros[j]; });
    std::string list = "<ol class=\"busiest\">";
    for (std::size_t k = 0; k < shown; ++k) {
        const std::size_t f = order[k];
        const std::string what = trace.WhatHappened(f);
        const std::string text = fmt::format("frame {}: {}{}", f + 1, Duration(micros[f]), what.empty() ? "" : ", " + what);
        // The number k + 1 matches the item's place in the list under the chart. Even numbers sit
        // 11 pixels lower, which helps to keep the labels of neighbouring peaks apart.
        svg += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="5" fill="{}"><title>{}</title></circle>)"
                           R"(<text x="{:.1f}" y="{:.1f}" font-size="11" font-weight="bold">{}</text>)",
                           x(static_cast<double>(f)), y(micros[f]), kBusyColour, Escape(text), x(static_cast<double>(f)) + 7,
                           y(micros[f]) + 4 + 11.0 * static_cast<double>(k % 2), k + 1);
        list += "<li>" + Escape(text) + "</li>";
    }
    return svg + "</svg>" + list + "</ol>";
}

// Coins after each level on the left axis; the ads seen and the rewards earned so far, on the
// right axis, as the levels go by.
std::string EconomyChart(const JourneyReport& report) {
    const std::vector<LevelRow>& rows = report.Rows();
    const Area a;
    std::string svg = fmt::format(R"(<svg class="chart" xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" )"
                                  R"(viewBox="0 0 {} {}" role="img" aria-label="coins, ads and rewards">)",
                                  a.width, a.height, a.width, a.height);
    svg += fmt::format(R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#f8f9fa" stroke="#ced4da"/>)", a.left, a.top,
                       a.PlotWidth(), a.PlotHeight());
    if (rows.empty()) return svg + "</svg><p>No levels were played.</p>";
    std::vector<int> ads;
    std::vector<int> rewards;
    int coinsTop = 1;
    for (const LevelRow& row : rows) {
        // A running total: rows with 1, 0 and 2 ads give 1, 1 and 3. Ads shown between levels
        // belong to no row, so this line can end below the page's total.
        ads.push_back((ads.empty() ? 0 : ads.back()) + Total(row.adsShown));
        rewards.push_back((rewards.empty() ? 0 : rewards.back()) + row.rewardedEarned);
        coinsTop = std::max(coinsTop, row.coinsAfter);
    }
    // Four steps divide the axis, so the top is rounded up to a multiple of 4: a highest count of
    // 5 gives 8, with ticks at 0, 2, 4, 6 and 8. The 1 keeps the top above zero.
    const int countTop = (std::max({1, ads.back(), rewards.back()}) + 3) / 4 * 4;  // whole ticks
    const std::size_t n = rows.size();
    auto x = [&](std::size_t i) {
        return n == 1 ? a.left + a.PlotWidth() / 2 : a.left + a.PlotWidth() * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    // Coins and counts each bring their own top; the grid passes quarters with a top of 1, so both
    // axes share its lines.
    auto y = [&](double v, double top) { return a.top + a.PlotHeight() * (1 - v / top); };
    for (int t = 0; t <= 4; ++t) {
        const double at = y(t / 4.0, 1);
        svg += fmt::format(R"(<line x1="{}" x2="{}" y1="{:.1f}" y2="{:.1f}" stroke="#e9ecef"/>)"
                           R"(<text x="{}" y="{:.1f}" text-anchor="end" font-size="11" fill="{}">{:.0f}</text>)"
                           R"(<text x="{}" y="{:.1f}" font-size="11" fill="{}">{:.0f}</text>)",
                           a.left, a.left + a.PlotWidth(), at, at, a.left - 6, at + 4, kCoinColour, coinsTop * t / 4.0,
                           a.left + a.PlotWidth() + 6, at + 4, kAdColour, countTop * t / 4.0);
    }
    // `value` maps a row's position to its number, so one lambda draws all three series. The dots
    // keep a lone level visible, where a polyline of one point has no length.
    auto line = [&](const char* colour, auto value, double top) {
        std::string points;
        for (std::size_t i = 0; i < n; ++i) points += fmt::format("{:.1f},{:.1f} ", x(i), y(value(i), top));
        std::string out = fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="3" points="{}"/>)", colour, points);
        for (std::size_t i = 0; i < n; ++i)
            out += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="{}"/>)", x(i), y(value(i), top), colour);
        return out;
    };
    svg += line(kCoinColour, [&](std::size_t i) { return static_cast<double>(rows[i].coinsAfter); }, coinsTop);
    svg += line(kAdColour, [&](std::size_t i) { return static_cast<double>(ads[i]); }, countTop);
    svg += line(kRewardColour, [&](std::size_t i) { return static_cast<double>(rewards[i]); }, countTop);
    svg += fmt::format(R"(<text x="{}" y="{}" text-anchor="middle" font-size="12">levels played ({})</text>)",
                       a.left + a.PlotWidth() / 2, a.height - 10, n);
    svg += "</svg>";
    svg += fmt::format(R"(<p class="legend"><span style="color:{}">■ coins after the level</span> )"
                       R"(<span style="color:{}">■ full-screen ads seen so far</span> )"
                       R"(<span style="color:{}">■ rewarded ads watched to the end so far</span></p>)",
                       kCoinColour, kAdColour, kRewardColour);
    return svg;
}

std::string LevelTable(const JourneyReport& report) {
    std::string html = "<table><thead><tr><th>#</th><th>level</th><th>template</th><th>result</th><th>game s</th>"
                       "<th>coins after</th><th>ads</th><th>rewards</th></tr></thead><tbody>";
    // Counts visits, not levels: a level played again gets a new row under the same index.
    std::size_t visit = 0;
    for (const LevelRow& row : report.Rows())
        html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td class=\"{}\">{}</td><td>{:.1f}</td><td>{}</td>"
                            "<td>{}</td><td>{}</td></tr>",
                            ++visit, row.index, Escape(row.templateName), Escape(row.result), Escape(row.result),
                            row.gameSeconds, row.coinsAfter, Escape(AdsText(row.adsShown)), row.rewardedEarned);
    return html + "</tbody></table>";
}

}  // namespace

// The clock belongs to the calling thread, so two readings can be subtracted only when both come
// from the same thread.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The first call only sets the starting point, so n frames need n calls and then End. The clock is
// read before Frame does its bookkeeping, so that work counts towards the next frame.
void JourneyTrace::BeforeFrame(const Engine& engine, const JourneyReport& report) {
    const double now = ThreadCpuSeconds();
    if (m_last >= 0) Frame(now - m_last, engine, report);
    m_last = now;
}

void JourneyTrace::Frame(double cpuSeconds, const Engine& engine, const JourneyReport& report) {
    // Taken before the push, so it is the index of the frame being stored, which the marks below
    // refer to.
    const std::size_t frame = m_micros.size();
    m_micros.push_back(static_cast<float>(cpuSeconds * 1e6));
    if (engine.ActiveSceneIndex() != m_scene) {
        m_scene = engine.ActiveSceneIndex();
        m_marks.push_back({frame, "scene load " + engine.ActiveSceneName()});
    }
    const std::vector<LevelRow>& rows = report.Rows();
    for (; m_rows < rows.size(); ++m_rows)
        m_marks.push_back({frame, fmt::format("level {} start ({})", rows[m_rows].index, rows[m_rows].templateName)});
    const int ads = Total(report.AdsShown());
    // The report keeps a total, so the difference is what this frame brought: 3 before and 5 now
    // gives "2 ads".
    if (ads > m_ads) m_marks.push_back({frame, ads - m_ads == 1 ? std::string("ad") : fmt::format("{} ads", ads - m_ads)});
    m_ads = ads;
    // The first log line of the frame says what the game did in it.
    const std::size_t written = Log::Written();
    const std::deque<LogEntry>& captured = Log::Captured();
    if (written > m_written && !captured.empty()) {
        // Fewer lines may be held than were written, so the smaller number keeps the index in
        // range. When the count goes from 10 to 13 with all three held, the mark quotes the third
        // from the end and adds "and 2 more lines".
        const std::size_t fresh = std::min(written - m_written, captured.size());
        std::string line = captured[captured.size() - fresh].text.substr(0, 72);
        std::ranges::replace(line, '\n', ' ');
        m_marks.push_back({frame, fresh == 1 ? fmt::format("“{}”", line) : fmt::format("“{}” and {} more lines", line, fresh - 1)});
    }
    m_written = written;
}

// Frame appends marks with a rising index, so they are sorted and a binary search finds the first;
// the frame's other marks follow it directly.
std::string JourneyTrace::WhatHappened(std::size_t frame) const {
    const auto first = std::ranges::lower_bound(m_marks, frame, {}, &Mark::frame);
    std::string text;
    for (auto it = first; it != m_marks.end() && it->frame == frame; ++it) text += (text.empty() ? "" : ", ") + it->what;
    return text;
}

std::string JourneyPage(const JourneyReport& report, const JourneyTrace& trace) {
    const std::vector<float>& micros = trace.FrameMicros();
    // Sorted as a copy, because the chart and the marks need the times in frame order.
    std::vector<float> sorted = micros;
    std::ranges::sort(sorted);
    // The value at rank q, rounded down without interpolation: for 1000 frames, 0.999 * 999 =
    // 998.001 picks index 998, the second slowest.
    auto at = [&](double q) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))]; };
    const double total = std::accumulate(micros.begin(), micros.end(), 0.0);
    std::string html = R"(<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>kiko: the journey</title>)"
                       R"(<style>body{font-family:"DejaVu Sans",sans-serif;margin:24px;color:#212529})"
                       R"(table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #dee2e6;padding:3px 8px;text-align:right})"
                       R"(td:nth-child(3),th:nth-child(3){text-align:left}.won{color:#2f9e44}.failed,.stuck{color:#e03131})"
                       R"(.chart{display:block;margin:8px 0}ol.busiest{font-size:13px}h2{margin-top:28px}</style></head><body>)";
    html += "<h1>The journey</h1>";
    html += fmt::format("<p>{} levels played; {} frames costing {} of CPU in all (median {}, 99.9th percentile {}, "
                        "busiest {}); coins at the end {}, characters {}; ads seen: {}; rewarded ads watched to the end: {}.</p>",
                        report.Rows().size(), micros.size(), Duration(total), Duration(at(0.5)), Duration(at(0.999)),
                        Duration(sorted.empty() ? 0.0 : sorted.back()), report.Coins(), report.Characters(),
                        Escape(AdsText(report.AdsShown())), report.RewardedEarned());
    html += "<h2>Levels</h2>" + LevelTable(report);
    html += "<h2>Frame times</h2><p>The CPU time of each frame with the player's look after it; each column shows "
            "its busiest frame. The numbered frames are the busiest of the journey.</p>";
    html += FrameChart(trace);
    html += "<h2>Coins, ads and rewards</h2>" + EconomyChart(report);
    return html + "</body></html>\n";
}

bool WriteJourneyPage(const std::filesystem::path& file, const JourneyReport& report, const JourneyTrace& trace,
                      std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << JourneyPage(report, trace);
    // Closing comes before the check because buffered text is flushed here, so a failed write may
    // show only now. A file that did not open also ends in the error branch.
    out.close();
    if (!out) {
        error = fmt::format("cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace kiko::bot
