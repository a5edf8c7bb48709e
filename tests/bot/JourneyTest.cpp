// The built-in player's journey over the whole story: under every policy and ad habit it reaches
// the end, each level in order, a failed level replayed until won; what it prints agrees with
// what the game stored (coins, characters, pending revenue) and with what analytics wrote to the
// profile (events by name, revenue sent). Levels not listed are skipped from the pause menu; a
// run cut short says where the player was.

#include "JourneyFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>

namespace kiko::bot {
namespace {

using ::testing::HasSubstr;

constexpr int kLevels = 20;

// The totals printed are the profile's, and analytics' own file agrees with the events and the
// revenue counted.
void ExpectTotalsOfTheProfile(const Played& run, const std::filesystem::path& profile) {
    EXPECT_THAT(run.out, HasSubstr(fmt::format("totals: coins {}, characters unlocked {}\n", run.coins, run.characters)));
    EXPECT_EQ(run.report.Coins(), run.report.Rows().back().coinsAfter);
    std::map<std::string, int> written;
    double sent = 0;
    std::ifstream file(profile / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        const std::string name = event.at("name").get<std::string>();
        ++written[name];
        if (name == "paid_ad_impressions_new") sent += event.at("parameters").at("value").get<double>();
    }
    EXPECT_EQ(run.report.Events(), written);
    double reported = 0;
    for (const auto& [kind, revenue] : run.report.Revenue()) {
        reported += revenue.sent;
        EXPECT_EQ(revenue.pending, run.pending.at(kind)) << kind;
    }
    EXPECT_NEAR(reported, sent, 1e-9);
}

// The levels that can fail: the bridge run, the fights and the wolf.
const std::set<int> kCanFail{7, 9, 14, 17};

struct WholeStory {
    Policy policy;
    AdHabit ads;
    /// The levels whose first visit fails (then replayed), as the policy plays them; unknown
    /// for the random policy, whose failures are some of those that can fail.
    std::optional<std::set<int>> failedFirst;
};

class WholeJourney : public Journey, public ::testing::WithParamInterface<WholeStory> {};

TEST_P(WholeJourney, ReachesTheEndWithEveryLevelWonInOrder) {
    const WholeStory story = GetParam();
    const Played run = Play(PlayerSettings{story.policy, story.ads, 1, {}}, 3600);
    ASSERT_EQ(run.status, 0) << run.err << run.out;

    // Each level visited in order, failed on at most its first visits (once when the policy
    // fails it, twice when a coin does) and won on its last; coins never go down.
    const auto& rows = run.report.Rows();
    const int mostFailures = story.policy == Policy::random ? 2 : 1;
    int level = 0;
    std::map<int, int> failures;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(fmt::format("row {}: level {} ({})", i, rows[i].index, rows[i].templateName));
        ASSERT_EQ(rows[i].index, level) << run.out;
        if (rows[i].result == "failed") {
            EXPECT_LE(++failures[level], mostFailures);
        } else {
            EXPECT_EQ(rows[i].result, "won");
            ++level;
        }
        if (i > 0) {
            EXPECT_GE(rows[i].coinsAfter, rows[i - 1].coinsAfter);
        }
    }
    std::set<int> failed;
    for (const auto& [index, times] : failures) failed.insert(index);
    EXPECT_EQ(level, kLevels) << run.out;
    if (story.failedFirst) {
        EXPECT_EQ(failed, *story.failedFirst) << run.out;
    } else {
        EXPECT_TRUE(std::ranges::includes(kCanFail, failed)) << run.out;
    }
    EXPECT_GE(run.report.Events().at("Level"), 3 * kLevels);
    EXPECT_THAT(run.progress, HasSubstr(fmt::format("story: {} of {} levels (100 %), ", kLevels, kLevels)));
    ExpectTotalsOfTheProfile(run, dir.Path() / "profile");
}

INSTANTIATE_TEST_SUITE_P(
    Policies, WholeJourney,
    ::testing::Values(
        // Every offer taken and every ad watched: no level fails.
        WholeStory{Policy::good, AdHabit::watch, std::set<int>{}},
        // Ads that never show: the claims and gifts answer no video, and the game goes on.
        WholeStory{Policy::good, AdHabit::fail, std::set<int>{}},
        // The fights are lost and the wolf fled on the first try; the bridge run, lost, is
        // continued for a watched ad.
        WholeStory{Policy::bad, AdHabit::watch, std::set<int>{9, 14, 17}},
        // ...and with the continue's ad closed early, the bridge run fails too.
        WholeStory{Policy::bad, AdHabit::closeEarly, kCanFail},
        // Coin flips for every offer, kick and choice, the ads closed early.
        WholeStory{Policy::random, AdHabit::closeEarly, std::nullopt}),
    [](const ::testing::TestParamInfo<WholeStory>& p) {
        std::string name = fmt::format("{}_{}", EnumName(p.param.policy), EnumName(p.param.ads));
        std::ranges::replace(name, '-', '_');
        return name;
    });

TEST_F(Journey, SkipsTheLevelsNotListedFromThePauseMenu) {
    // Each skip is paid with a rewarded ad; the journey ends at the last listed level.
    const std::vector<int> listed{0, 10, 11};
    const Played run = Play(PlayerSettings{Policy::good, AdHabit::watch, 1, listed}, 3600);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const auto& rows = run.report.Rows();
    ASSERT_EQ(rows.size(), 12u) << run.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].templateName);
        EXPECT_EQ(rows[i].index, static_cast<int>(i));
        EXPECT_EQ(rows[i].result, std::ranges::binary_search(listed, rows[i].index) ? "won" : "skipped");
    }
    // Progress counts the levels passed, played or skipped, up to the last listed.
    EXPECT_THAT(run.progress, HasSubstr("story: 1 of 12 levels (8 %), "));
    EXPECT_THAT(run.progress, HasSubstr("story: 12 of 12 levels (100 %), "));
    EXPECT_EQ(std::ranges::count(run.progress, '\n'), 12) << run.progress;
    ExpectTotalsOfTheProfile(run, dir.Path() / "profile");
}
TEST_F(Journey, OfflineASkipThatFindsNoAdSaysSo) {
    offline = true;
    const Played run = Play(PlayerSettings{Policy::good, AdHabit::watch, 1, {0, 2}}, 3600);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(": level 1 (Level2), waiting for the skip, which needs a rewarded ad, and none "
                                   "could load"));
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
