#pragma once
// The built-in player's journey headless, as `kiko story` and the story benchmark run it: frames
// until the player finishes, gets stuck or runs out of time, then the report.

#include "bot/Player.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace kiko::bot {

/// Level indices from text such as "0,10-12,15": ascending, without repeats. Nothing when the
/// text is not such a list.
[[nodiscard]] std::optional<std::vector<int>> ParseLevels(std::string_view text);

/// The player's settings from the words of `kiko story`'s options (an empty `levels`: every
/// level); nothing, after a line to `err` for each bad one.
[[nodiscard]] std::optional<PlayerSettings> ParseSettings(std::string_view policy, std::string_view ads,
                                                          std::string_view levels, std::uint64_t seed,
                                                          std::ostream& err);

/// Runs `frame` (one frame of the game) and then the player's look, until the player finishes
/// or is stuck, or `seconds` of the real clock have passed (which counts as stuck). Prints the
/// report to `out` and, when stuck, where to `err`; with a `progress` stream, a line there for
/// each level passed ("story: 3 of 20 levels (15 %), 161.4 s"). Returns 0 when the journey
/// reached its end (every level played reached its level-complete menu), else 1.
int PlayJourney(Engine& engine, Player& player, double seconds, const std::function<void()>& frame,
                std::ostream& out, std::ostream& err, std::ostream* progress = nullptr);

}  // namespace kiko::bot
