// The built-in player's throwing and timing levels: the fish food thrown at the lake, the fire
// lit, skewered and cooked, and the stone thrown at the birds. None of them can be lost, so a bad
// try is tried again: the player misses on purpose as its policy says, a bounded number of times,
// and still wins each level.

#include "JourneyFixture.h"

namespace kiko::bot {
namespace {

// Counts the times an object shows (`appearing`) or goes (not `appearing`) while the game runs.
struct Flips {
    const char* path;
    bool appearing;
    bool shown = false;
    int count = 0;

    void Look() {
        const bool now = GameObject::Find(path) != nullptr;
        if (now != shown && now == appearing) ++count;
        shown = now;
    }
};

struct Tries {
    Policy policy;
    int skewerPresses;  // the skewer's controls go at every press
    int throws;         // the stone shows at every throw
};

// A journey per process (the game's state is process-wide): one test per policy.
class ThrowingJourney : public Journey, public ::testing::WithParamInterface<Tries> {};

TEST_P(ThrowingJourney, WinsEachLevelAfterTheDeliberateMisses) {
    const Tries& c = GetParam();
    Flips skewer{"Level14(Clone)/LitFireController/PutFoodOnRoadControls", false};
    Flips stone{"Level13(Clone)/ThrowController/Stand/Stone", true};
    const Played run = Play(PlayerSettings{c.policy, AdHabit::watch, 1, {4, 5, 13}}, 1200, [&] {
        skewer.Look();
        stone.Look();
    });
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    std::map<int, std::string> results;
    for (const LevelRow& row : run.report.Rows()) results[row.index] = row.result;
    EXPECT_EQ(results[4], "won");
    EXPECT_EQ(results[5], "won");
    EXPECT_EQ(results[13], "won");
    EXPECT_EQ(skewer.count, c.skewerPresses);
    EXPECT_EQ(stone.count, c.throws);
}

INSTANTIATE_TEST_SUITE_P(Policies, ThrowingJourney,
                         ::testing::Values(
                             // A deliberate miss before the hit at the birds, the skewer at once.
                             Tries{Policy::good, 1, 2},
                             // Misses up to the bound: two at the skewer, three at the birds.
                             Tries{Policy::bad, 3, 4}),
                         [](const ::testing::TestParamInfo<Tries>& param) {
                             return std::string(EnumName(param.param.policy));
                         });

// Started at the level itself (with every ad failing no level before it can be skipped).
class AdlessJourney : public Journey, public ::testing::WithParamInterface<int> {};

TEST_P(AdlessJourney, TheMinigamesGoOnAfterAdBreaksWhoseAdsFail) {
    const int level = GetParam();
    bool started = false;
    const Played run = Play(PlayerSettings{Policy::good, AdHabit::fail, 1, {level}}, 600, [&] {
        if (started || !GameObject::Find("MainMenu(Clone)")) return;
        PlayerPrefs::SetInt("Levels", level);
        PlayerPrefs::SetInt("NumberOfLevelsPlayed", level);
        started = true;
    });
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    ASSERT_EQ(run.report.Rows().size(), 1u);
    EXPECT_EQ(run.report.Rows()[0].result, "won");
}

// The fire's ad breaks come before the skewer and before the cooking, the bird hunt's at the
// stones and at the hunting point.
INSTANTIATE_TEST_SUITE_P(FireAndBirds, AdlessJourney, ::testing::Values(5, 13));

}  // namespace
}  // namespace kiko::bot
