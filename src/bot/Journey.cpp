/*
 * Turns the command line's words into the player's settings and runs the journey they describe.
 * Parsing refuses malformed text and returns level lists sorted and without duplicates.
 * PlayJourney then alternates the caller's frame with one step of the player until the player
 * stops playing or the engine's real-time clock reaches the limit. It prints the report however
 * that loop ends, and returns 0 only for a finished journey.
 */
#include "bot/Journey.h"

#include "platform/nav/NavMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace kiko::bot {
namespace {

std::optional<int> Index(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: empty text, 7x and a leading space all fail. The test for
    // negatives catches the second part of 1--2, which reads as -2.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::vector<int>> ParseLevels(std::string_view text) {
    std::vector<int> levels;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t dash = item.find('-');
        const std::optional<int> first = Index(item.substr(0, dash));
        // A single index is a range of one: 0,10-12 gives 0, then 10, 11 and 12, while 12-10 is
        // refused below.
        const std::optional<int> last = dash == std::string_view::npos ? first : Index(item.substr(dash + 1));
        if (!first || !last || *last < *first) return std::nullopt;
        for (int i = *first; i <= *last; ++i) levels.push_back(i);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        if (text.empty()) return std::nullopt;  // a trailing comma
    }
    if (levels.empty()) return std::nullopt;
    std::ranges::sort(levels);
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    return levels;
}

std::optional<PlayerSettings> ParseSettings(std::string_view policy, std::string_view ads, std::string_view levels,
                                            std::uint64_t seed, std::ostream& err) {
    PlayerSettings settings;
    const std::optional<Policy> choices = ParseEnum<Policy>(policy);
    const std::optional<AdHabit> habit = ParseEnum<AdHabit>(ads);
    // An empty option means no list was given and skips ParseLevels, which would refuse it.
    const std::optional<std::vector<int>> list = levels.empty() ? std::vector<int>{} : ParseLevels(levels);
    if (!choices) err << fmt::format("kiko: --policy must be good, random or bad, not {}\n", policy);
    if (!habit) err << fmt::format("kiko: --ads must be watch, close-early or fail, not {}\n", ads);
    if (!list) err << fmt::format("kiko: --levels takes level indices such as 0,10-12, not {}\n", levels);
    if (!choices || !habit || !list) return std::nullopt;
    settings.policy = *choices;
    settings.ads = *habit;
    settings.seed = seed;
    settings.levels = *list;
    return settings;
}

int PlayJourney(Engine& engine, Player& player, double seconds, const std::function<void()>& frame,
                std::ostream& out, std::ostream& err, std::ostream* progress) {
    const double until = engine.GetClock().realtime + seconds;
    // As on a phone: the navigation mesh's build holds no frame; the heroine stands until it comes.
    engine.Service<NavMeshWorld>().SetHandOver(NavMeshWorld::HandOver::WhenReady);
    int shown = 0;
    while (player.State() == Player::Outcome::Playing) {
        // Tested before the frame, so a limit of 0 runs none.
        if (engine.GetClock().realtime >= until) {
            player.GiveUp(fmt::format("out of time after {:g} s", seconds));
            break;
        }
        // The frame comes first, so the player's step sees its outcome. An exception from the
        // frame leaves without a report.
        frame();
        player.Step();
        if (const int passed = player.Report().LevelsPassed(); progress && passed > shown) {
            shown = passed;
            // Kept at 1 or more so that the percentage cannot divide by zero; 5 passed of 20 gives
            // 25, and fractions are dropped.
            const int levels = std::max(player.LastLevel() + 1, 1);
            *progress << fmt::format("story: {} of {} levels ({} %), {:.1f} s\n", passed, levels, passed * 100 / levels,
                                     engine.GetClock().realtime);
        }
    }
    player.Report().Print(out);
    if (player.State() == Player::Outcome::Finished) return 0;
    err << "kiko story: stuck: " << player.Stuck() << '\n';
    return 1;
}

}  // namespace kiko::bot
