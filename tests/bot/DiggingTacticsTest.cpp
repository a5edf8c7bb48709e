// The hit-and-dig panel's levels played by the built-in player: the apple tree, the locked door's
// key and the buried treasure. Each tap shows in the panel's progress by how it landed (in the
// green a big step, off it a small one), so the progress seen after each tap tells whether the
// player timed it as its policy says. None of these levels can fail: a bad tap only adds less.

#include "JourneyFixture.h"

#include "game/GamePlayManager.h"
#include "levels/Level2HudController.h"
#include "shared/GameConstants.h"

#include <gmock/gmock.h>

namespace kiko::bot {
namespace {

using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::Matcher;

const std::vector<int> kDigging{1, 2, 6};

// The panel's progress after each of its taps, by level index, as the screen shows it.
struct ProgressSeen {
    std::map<int, std::vector<float>> byLevel;

    void operator()() {
        const GamePlayManager* game = GamePlayManager::Instance.Get();
        const GameObject* shown = game ? game->PluckFruitController.Get() : nullptr;
        if (!shown || !shown->ActiveInHierarchy()) return;
        const Image* fill = shown->GetComponent<Level2HudController>()->HitsRequired.Get();
        std::vector<float>& seen = byLevel[GameConstants::GetLevel()];
        const float now = fill->fillAmount();
        if (now > 0 && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
};

// Steps of `step` up to a full bar (the last one clamped).
std::vector<Matcher<float>> Steps(float step, int count) {
    std::vector<Matcher<float>> steps;
    for (int i = 1; i <= count; ++i) steps.push_back(FloatNear(std::min(1.0f, step * static_cast<float>(i)), 1e-4f));
    return steps;
}

class DiggingJourney : public Journey {
protected:
    // Plays the three levels under `policy`: each is won, and its progress after each tap is as
    // `expected` says by level index.
    void PlaysWith(Policy policy, const std::map<int, std::vector<Matcher<float>>>& expected) {
        ProgressSeen progress;
        const Played run = Play(PlayerSettings{policy, AdHabit::watch, 1, kDigging}, 600, std::ref(progress));
        ASSERT_EQ(run.status, 0) << run.err << run.out;
        for (const LevelRow& row : run.report.Rows()) {
            SCOPED_TRACE(row.templateName);
            const bool played = std::ranges::binary_search(kDigging, row.index);
            EXPECT_EQ(row.result, played ? "won" : "skipped");
            if (played) {
                EXPECT_THAT(progress.byLevel[row.index], ElementsAreArray(expected.at(row.index)));
            }
        }
    }
};

TEST_F(DiggingJourney, PlayedWellEveryTapLandsInTheGreen) {
    PlaysWith(Policy::good, {{1, Steps(0.5f, 2)}, {2, Steps(0.5f, 2)}, {6, Steps(0.3f, 4)}});
}

TEST_F(DiggingJourney, PlayedBadlyEveryTapMissesTheGreenAndTheLevelsAreStillWon) {
    PlaysWith(Policy::bad, {{1, Steps(0.3f, 4)}, {2, Steps(0.3f, 4)}, {6, Steps(0.1f, 10)}});
}

TEST_F(Journey, FromAFreshProfileTheJourneyPlaysOnPastTheAppleTreeAndTheDoor) {
    const Played run = Play(PlayerSettings{Policy::random, AdHabit::watch, 5, {0, 1, 2, 3}}, 600);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    ASSERT_EQ(run.report.Rows().size(), 4u) << run.out;
    for (const LevelRow& row : run.report.Rows()) EXPECT_EQ(row.result, "won") << row.templateName;
}

}  // namespace
}  // namespace kiko::bot
