#pragma once
// How the built-in player chooses: the policy for the offers of the level-complete menu and for
// how well it plays the minigames and their choices, and what it does with the full-screen ads
// it is shown.

#include "platform/engine/Enum.h"

#include <array>
#include <cstdint>
#include <random>

namespace kiko::bot {

/// good: takes every reward offered; bad: declines them all; random: a seeded coin flip each time.
enum class Policy { good, random, bad };

constexpr auto EnumNames(Policy) {
    return std::to_array<EnumEntry<Policy>>({{Policy::good, "good"}, {Policy::random, "random"}, {Policy::bad, "bad"}});
}

/// watch: every ad to its end; close-early: closed a second after it opens; fail: no ad shows.
enum class AdHabit { watch, closeEarly, fail };

constexpr auto EnumNames(AdHabit) {
    return std::to_array<EnumEntry<AdHabit>>(
        {{AdHabit::watch, "watch"}, {AdHabit::closeEarly, "close-early"}, {AdHabit::fail, "fail"}});
}

/// The player's yes-or-no decisions under a policy; the random policy draws from its own seeded
/// generator, so the game's random numbers are not disturbed.
class Choices {
public:
    Choices(Policy policy, std::uint64_t seed) : m_policy(policy), m_random(seed) {}

    /// Whether to take an offer (a gift, a multiplied reward).
    [[nodiscard]] bool Take() {
        if (m_policy == Policy::good) return true;
        if (m_policy == Policy::bad) return false;
        return std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
    }

    /// Whether to play a turn well on a level that has failed `failures` times in this journey.
    [[nodiscard]] bool PlayWell(int failures) {
        if (m_policy == Policy::good) return true;
        if (m_policy == Policy::bad) return failures > 0;
        return failures > 1 || std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
    }

private:
    Policy m_policy;
    std::mt19937_64 m_random;
};

}  // namespace kiko::bot
