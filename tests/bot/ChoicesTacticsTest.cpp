// The built-in player on the bridge run, the wolf, the bridge date and the star quiz: played well
// it crosses between the hurdles, climbs from the wolf, dresses up and counts the stars right;
// played badly it runs into the hurdles and continues for an ad, runs from the wolf and replays,
// goes as she is and answers wrong, and still reaches the end. Each journey starts at the first
// level it plays (set when the main menu first shows), so nothing before it is skipped.

#include "JourneyFixture.h"

#include "game/SaveMeMenuManager.h"
#include "levels/Level17.h"
#include "levels/Level20.h"
#include "levels/Level7.h"

#include <gmock/gmock.h>

#include <set>

namespace kiko::bot {
namespace {

// What the test saw of the levels while the player played them.
struct Seen {
    int fewestLives = 2;  // on the bridge
    bool saveMeOffered = false;
    bool dressedUp = false;  // the dressing scene played
    std::set<std::string> answers;  // "right" or "wrong", as the quiz marked the pressed label
};

class ChoicesTactics : public Journey {
protected:
    Played PlayFrom(int first, PlayerSettings settings) {
        bool started = false;
        return Play(std::move(settings), 1800, [&, first] {
            if (!started && GameObject::Find("MainMenu(Clone)")) {
                PlayerPrefs::SetInt("Levels", first);
                PlayerPrefs::SetInt("NumberOfLevelsPlayed", first);
                started = true;
            }
            if (const Level7* bridge = Level7::Instance.Get()) seen.fewestLives = std::min(seen.fewestLives, bridge->lives);
            seen.saveMeOffered |= static_cast<bool>(SaveMeMenuManager::instance);
            if (const Level17* date = Level17::Instance.Get())
                seen.dressedUp |= date->DressedUpCutScene && date->DressedUpCutScene->ActiveInHierarchy();
            const GameObject* root = GameObject::Find("Level20(Clone)");
            if (const Level20* quiz = root ? root->GetComponent<Level20>() : nullptr)
                for (const Ref<Text>& label : quiz->OptionText) {
                    if (label && label->color == Color{0, 1, 0, 1}) seen.answers.insert("right");
                    if (label && label->color == Color{1, 0, 0, 1}) seen.answers.insert("wrong");
                }
        });
    }

    // The results by level index, in the order played.
    static std::vector<std::pair<int, std::string>> ResultsOf(const Played& run) {
        std::vector<std::pair<int, std::string>> results;
        for (const LevelRow& row : run.report.Rows()) results.emplace_back(row.index, row.result);
        return results;
    }

    Seen seen;
};

using Results = std::vector<std::pair<int, std::string>>;

TEST_F(ChoicesTactics, PlayedWellEachIsWonAtTheFirstTry) {
    const Played run = PlayFrom(7, PlayerSettings{Policy::good, AdHabit::watch, 1, {7, 14, 16, 19}});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    Results expected{{7, "won"}};
    for (int skipped = 8; skipped < 19; ++skipped)
        expected.emplace_back(skipped, skipped == 14 || skipped == 16 ? "won" : "skipped");
    expected.emplace_back(19, "won");
    EXPECT_EQ(ResultsOf(run), expected) << run.out;
    EXPECT_EQ(seen.fewestLives, 2);
    EXPECT_FALSE(seen.saveMeOffered);
    EXPECT_TRUE(seen.dressedUp);
    EXPECT_EQ(seen.answers, std::set<std::string>{"right"});
}

TEST_F(ChoicesTactics, PlayedBadlyTheWolfIsReplayedTheDateGoesAsSheIsAndTheQuizIsStillCompleted) {
    const Played run = PlayFrom(14, PlayerSettings{Policy::bad, AdHabit::watch, 1, {14, 16, 19}});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(ResultsOf(run), (Results{{14, "failed"}, {14, "won"}, {15, "skipped"}, {16, "won"}, {17, "skipped"},
                                     {18, "skipped"}, {19, "won"}}))
        << run.out;
    EXPECT_FALSE(seen.dressedUp);
    EXPECT_EQ(seen.answers, std::set<std::string>{"wrong"});
}

TEST_F(ChoicesTactics, PlayedBadlyTheLostRunIsContinuedForAWatchedAd) {
    // The save-me offer is taken though the policy declines offers elsewhere: the run goes on.
    const Played run = PlayFrom(7, PlayerSettings{Policy::bad, AdHabit::watch, 1, {7}});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(ResultsOf(run), (Results{{7, "won"}})) << run.out;
    EXPECT_EQ(seen.fewestLives, 0);
    EXPECT_TRUE(seen.saveMeOffered);
    EXPECT_EQ(run.report.Rows()[0].rewardedEarned, 1);
}

}  // namespace
}  // namespace kiko::bot
