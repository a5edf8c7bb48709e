#pragma once
// What the built-in player's journey did: a row per level visit (stored index, template, result,
// game seconds, coins after, the full-screen ads seen by kind, the rewarded ads watched to their
// end) and the totals read from the game at the end (coins, characters unlocked, analytics events
// by name, paid revenue by ad kind).

#include "platform/engine/Engine.h"
#include "platform/sdk/ads/AdSlot.h"

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kiko::bot {

/// One visit of the gameplay scene.
struct LevelRow {
    int index = 0;
    std::string templateName;
    /// "won", "failed", "skipped", "stuck", or "playing" while it lasts.
    std::string result = "playing";
    double startTime = 0;    // game clock at the start
    double gameSeconds = 0;  // game time from the start to the level-complete menu (or the end)
    int coinsAfter = 0;
    std::map<ads::AdFormat, int> adsShown;
    int rewardedEarned = 0;
};

/// Revenue of one ad kind as the game counted it: the sums it sent ("paid_ad_impressions_new")
/// and the sum still waiting in the preference store ("tROAS" + kind).
struct KindRevenue {
    double sent = 0;
    std::string pending = "0";
};

class JourneyReport {
public:
    /// Opens a row for the level just started.
    void BeginLevel(int index, std::string templateName, double gameTime);
    /// The open row, or nullptr between levels.
    [[nodiscard]] LevelRow* Current();
    [[nodiscard]] const LevelRow* Current() const { return m_open ? &m_rows.back() : nullptr; }
    /// Closes the open row with `result`.
    void EndLevel(const std::string& result, double gameTime, int coins);
    /// A full-screen ad appeared on screen.
    void AdShown(ads::AdFormat format);
    /// A rewarded ad was watched to its end.
    void RewardEarned();
    /// Reads the analytics events sent since the last call (only those), attributing each revenue
    /// event to the ad kind whose impression came last.
    void ReadEvents(Engine& engine);
    /// Reads the totals from the game: coins, characters, events by name, pending revenue.
    void ReadTotals(Engine& engine);

    [[nodiscard]] const std::vector<LevelRow>& Rows() const { return m_rows; }
    /// Levels passed so far: won or skipped (a failed visit is played again).
    [[nodiscard]] int LevelsPassed() const { return m_passed; }
    [[nodiscard]] int Coins() const { return m_coins; }
    [[nodiscard]] int Characters() const { return m_characters; }
    [[nodiscard]] const std::map<std::string, int>& Events() const { return m_events; }
    [[nodiscard]] const std::map<std::string, KindRevenue>& Revenue() const { return m_revenue; }

    /// The table and the totals, as `kiko story` prints them.
    void Print(std::ostream& out) const;

private:
    std::vector<LevelRow> m_rows;
    bool m_open = false;
    int m_passed = 0;
    std::map<ads::AdFormat, int> m_adsShown;
    int m_rewardedEarned = 0;
    std::size_t m_eventsRead = 0;
    std::string m_lastAdKind;
    std::map<std::string, KindRevenue> m_revenue;
    int m_coins = 0;
    int m_characters = 0;
    std::map<std::string, int> m_events;
};

}  // namespace kiko::bot
