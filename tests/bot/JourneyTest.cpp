// The built-in player's journey: with good choices and every ad watched it plays the levels that
// play through and skips the others from the pause menu, reaching the journey's end; what it
// prints agrees with what the game stored (coins, characters, pending revenue) and with what
// analytics wrote to the profile (events by name, revenue sent). A run cut short says where the
// player was.

#include "JourneyFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace kiko::bot {
namespace {

using ::testing::HasSubstr;

// The levels the journey test plays, skipping the others from the pause menu; it ends at the last
// one's level-complete menu. Today: the levels that play through up to the wolf's choice, which
// shows no pause button to skip it by. Empty once every level plays.
const std::vector<int> kPlayable{0, 10, 11};

TEST_F(Journey, GoodPolicyReachesTheEndAndItsTotalsAgreeWithTheProfile) {
    const Played run = Play(PlayerSettings{Policy::good, AdHabit::watch, 1, kPlayable}, 3600);
    ASSERT_EQ(run.status, 0) << run.err << run.out;

    // Every level in order, played or skipped; the played ones won.
    const auto& rows = run.report.Rows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kPlayable.empty() ? 20 : kPlayable.back() + 1)) << run.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].templateName);
        EXPECT_EQ(rows[i].index, static_cast<int>(i));
        const bool played = kPlayable.empty() || std::ranges::binary_search(kPlayable, rows[i].index);
        EXPECT_EQ(rows[i].result, played ? "won" : "skipped");
        if (i > 0) {
            EXPECT_GE(rows[i].coinsAfter, rows[i - 1].coinsAfter);
        }
    }
    // Good choices take the first gift and every multiplied claim (each a rewarded ad, as is each skip).
    EXPECT_GE(run.report.Characters(), 1);

    EXPECT_THAT(run.out, HasSubstr(fmt::format("totals: coins {}, characters unlocked {}\n", run.coins, run.characters)));
    EXPECT_EQ(run.report.Coins(), rows.back().coinsAfter);

    // The events by name are those analytics wrote to the profile, and the revenue sent is theirs.
    std::map<std::string, int> written;
    double sent = 0;
    std::ifstream file(dir.Path() / "profile" / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const std::string name = event.at("name").get<std::string>();
        ++written[name];
        if (name == "paid_ad_impressions_new") sent += event.at("parameters").at("value").get<double>();
    }
    EXPECT_EQ(run.report.Events(), written);
    EXPECT_GE(written["Level"], 3 * static_cast<int>(kPlayable.size()));
    double reported = 0;
    for (const auto& [kind, revenue] : run.report.Revenue()) {
        reported += revenue.sent;
        EXPECT_EQ(revenue.pending, run.pending.at(kind)) << kind;
    }
    EXPECT_NEAR(reported, sent, 1e-9);
}

TEST_F(Journey, ARunCutShortSaysWhereThePlayerWas) {
    // Through the menus and into the first level, not to its end.
    const Played run = Play(PlayerSettings{}, 14);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("kiko story: stuck: out of time after 14 s: level 0 (Level1), "));
    EXPECT_THAT(run.err, HasSubstr("; heroine "));
    ASSERT_EQ(run.report.Rows().size(), 1u);
    EXPECT_EQ(run.report.Rows()[0].result, "stuck");
}

TEST_F(Journey, TheShelterWithItsTutorialIsPlayedByFollowingTheHints) {
    // The main menu marks the tutorial as seen; marked unseen again, the first level teaches
    // the joystick spot, the jump and the map before the shelter.
    bool unseen = false;
    const Played run = Play(PlayerSettings{Policy::good, AdHabit::watch, 1, {0}}, 600, [&] {
        if (unseen || !GameObject::Find("MainMenu(Clone)")) return;
        PlayerPrefs::SetInt("ShowTutorial", 0);
        unseen = true;
    });
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    ASSERT_EQ(run.report.Rows().size(), 1u);
    EXPECT_EQ(run.report.Rows()[0].result, "won");
    EXPECT_EQ(run.report.Events().at("Level"), 3);
}

class RateDialog : public Journey, public ::testing::WithParamInterface<Policy> {};

TEST_P(RateDialog, IsAnsweredAsThePolicySays) {
    // A profile whose next main menu asks for a rating: the good player rates with five stars
    // (never asked again), the bad one says later.
    const Policy policy = GetParam();
    {
        bool asked = false;
        bool shown = false;
        int rateKey = -1;
        const Played run = Play(PlayerSettings{policy, AdHabit::watch, 1, {0}}, 600, [&] {
            if (!asked) PlayerPrefs::SetInt("DoShowRateUS", 2);
            asked = true;
            shown = shown || GameObject::Find("NativeAndroidRateDialogMenu(Clone)");
            rateKey = PlayerPrefs::GetInt("RATE_KEY", 1);
        });
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        EXPECT_TRUE(shown);
        EXPECT_EQ(rateKey, policy == Policy::good ? 0 : 1);
    }
}
INSTANTIATE_TEST_SUITE_P(Policies, RateDialog, ::testing::Values(Policy::good, Policy::bad),
                         [](const ::testing::TestParamInfo<Policy>& p) { return std::string(EnumName(p.param)); });

TEST(ParseLevels, ListsAndRanges) {
    const struct {
        const char* text;
        std::optional<std::vector<int>> levels;
    } cases[] = {
        {"0", std::vector<int>{0}},
        {"3,1-2,2", std::vector<int>{1, 2, 3}},
        {"0,10-12,19", std::vector<int>{0, 10, 11, 12, 19}},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {"4-2", std::nullopt},
        {"-1", std::nullopt},
        {"1-", std::nullopt},
        {"a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLevels(c.text), c.levels) << c.text;
}

}  // namespace
}  // namespace kiko::bot
