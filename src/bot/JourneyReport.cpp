/*
 * Keeps the journey's books: level visits open and close rows, and ads and rewards are added to
 * the totals and to the open row, if there is one. Analytics events are read through a cursor that
 * remembers its place, which lets revenue be matched to the impression before it. Print shows only
 * what is stored, so ReadTotals has to run first.
 */
#include "bot/JourneyReport.h"

#include "game/CharactercutsomizationManager.h"
#include "platform/engine/PrefsStore.h"
#include "platform/sdk/analytics/Analytics.h"
#include "shared/GameConstants.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace kiko::bot {
namespace {

// The ad-kind events the game sends for an impression, and the ad-type texts its revenue sums
// ("tROAS" + text) are kept under.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kAdKinds{{
    {"ad_static", "STATIC"},
    {"ad_interstitial", "INTERSTITIAL"},
    {"ad_rewarded", "REWARDED"},
    {"ad_rewarded_interstitial", "REWARDED_INTERSTITIAL"},
    {"ad_app_open", "OPEN_AD"},
    {"ad_banner", "BANNER"},
    {"ad_adaptive", "ADAPTIVE"},
    {"ad_native", "NATIVE"},
}};

// The characters the level-complete gift can give, ids 0 .. 10.
constexpr int kCharacters = 11;

// Exact match only; other events give an empty view. The result points into the constant table, so
// it stays valid.
std::string_view KindOf(std::string_view event) {
    for (const auto& [name, kind] : kAdKinds)
        if (name == event) return kind;
    return {};
}

std::string AdsText(const std::map<ads::AdFormat, int>& shown) {
    std::string text;
    for (const auto& [format, count] : shown)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", EnumName(format), count);
    return text.empty() ? "none" : text;
}

}  // namespace

// Growing the vector can move its rows, so a pointer from Current must not be kept across this
// call. A row left open stays "playing".
void JourneyReport::BeginLevel(int index, std::string templateName, double gameTime) {
    LevelRow& row = m_rows.emplace_back();
    row.index = index;
    row.templateName = std::move(templateName);
    row.startTime = gameTime;
    m_open = true;
}

LevelRow* JourneyReport::Current() { return m_open ? &m_rows.back() : nullptr; }

void JourneyReport::EndLevel(const std::string& result, double gameTime, int coins) {
    // A second call for the same visit changes nothing, so the first result stands.
    if (!m_open) return;
    LevelRow& row = m_rows.back();
    row.result = result;
    row.gameSeconds = gameTime - row.startTime;
    row.coinsAfter = coins;
    m_passed += result == "won" || result == "skipped";
    m_open = false;
}

// An ad between levels has no open row and counts only in the total, so the rows can add up to
// less.
void JourneyReport::AdShown(ads::AdFormat format) {
    ++m_adsShown[format];
    if (LevelRow* row = Current()) ++row->adsShown[format];
}

void JourneyReport::RewardEarned() {
    ++m_rewardedEarned;
    if (LevelRow* row = Current()) ++row->rewardedEarned;
}

void JourneyReport::ReadEvents(Engine& engine) {
    const auto& events = engine.Service<AnalyticsRecorder>().Events();
    // Order matters: an "ad_rewarded" followed by a paid event of "0.01" adds 0.01 to REWARDED.
    // The last kind is a member, so the pairing holds even when the two events fall in different
    // calls.
    for (; m_eventsRead < events.size(); ++m_eventsRead) {
        const AnalyticsEvent& e = events[m_eventsRead];
        if (const std::string_view kind = KindOf(e.name); !kind.empty()) {
            m_lastAdKind = kind;
        } else if (e.name == "paid_ad_impressions_new") {
            // A missing value, or one that does not start with a number, adds 0.
            const std::string value = e.Text("value").value_or("0");
            double amount = 0;
            (void)std::from_chars(value.data(), value.data() + value.size(), amount);
            m_revenue[m_lastAdKind.empty() ? "unattributed" : m_lastAdKind].sent += amount;
        }
    }
}

void JourneyReport::ReadTotals(Engine& engine) {
    // Comes first so that kinds with revenue sent already have their entry when the pending sums
    // are looked up below.
    ReadEvents(engine);
    m_coins = GameConstants::GetCoins();
    m_characters = 0;
    for (int id = 0; id < kCharacters; ++id) m_characters += CharactercutsomizationManager::IsPlayerUnlock(id) == 1;
    // Counted afresh from the whole list, so calling this again does not double the numbers.
    m_events.clear();
    for (const AnalyticsEvent& e : engine.Service<AnalyticsRecorder>().Events()) ++m_events[e.name];
    for (const auto& [event, kind] : kAdKinds) {
        std::string pending = PlayerPrefs::GetString("tROAS" + std::string(kind), "0");
        // A kind with nothing pending is left out unless it already has an entry, which then gets
        // the "0".
        if (pending == "0" && !m_revenue.contains(std::string(kind))) continue;
        m_revenue[std::string(kind)].pending = std::move(pending);
    }
}

void JourneyReport::Print(std::ostream& out) const {
    out << fmt::format("{:>5}  {:<8}  {:<8}  {:>7}  {:>6}  {:<40}  {}\n", "level", "template", "result", "game s",
                       "coins", "ads shown", "rewarded earned");
    for (const LevelRow& row : m_rows)
        out << fmt::format("{:>5}  {:<8}  {:<8}  {:>7.1f}  {:>6}  {:<40}  {}\n", row.index, row.templateName,
                           row.result, row.gameSeconds, row.coinsAfter, AdsText(row.adsShown), row.rewardedEarned);
    out << fmt::format("totals: coins {}, characters unlocked {}\n", m_coins, m_characters);
    out << fmt::format("totals: ads shown {}; rewarded ads earned {}\n", AdsText(m_adsShown), m_rewardedEarned);
    std::string events;
    for (const auto& [name, count] : m_events) events += fmt::format("{}{} {}", events.empty() ? "" : ", ", name, count);
    out << "totals: analytics events " << (events.empty() ? "none" : events) << '\n';
    // Without an entry the loop below prints nothing, so this line says so instead.
    if (m_revenue.empty()) out << "totals: paid revenue none\n";
    for (const auto& [kind, revenue] : m_revenue)
        out << fmt::format("totals: paid revenue {}: sent {:.6f}, pending {}\n", kind, revenue.sent, revenue.pending);
}

}  // namespace kiko::bot
