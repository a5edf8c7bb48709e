// The kickboxing fights played by the built-in player: with good play every kick of the heroine
// lands in the marker's perfect window and the fight is won in four; with bad play the first
// fight is lost on misses, its level-complete menu's Next replays it and the retry is won.

#include "JourneyFixture.h"

#include "levels/KIckBoxingHudManager.h"
#include "levels/Level9.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace kiko::bot {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FloatEq;

struct Fight {
    int index;
    const char* templateName;
};

// Starts the journey at `index` (stored on the main menu's first showing) and records the damage
// of each of the heroine's kicks, one list per visit of the fight.
class FightWatch {
public:
    explicit FightWatch(int index) : m_index(index) {}

    void operator()() {
        if (!m_started && GameObject::Find("MainMenu(Clone)")) {
            PlayerPrefs::SetInt("Levels", m_index);
            PlayerPrefs::SetInt("NumberOfLevelsPlayed", m_index);
            m_started = true;
        }
        KIckBoxingHudManager* hud = KIckBoxingHudManager::instance.Get();
        const Level9* fight = Level9::Instance.Get();
        if (!hud || !fight) return;
        if (hud != m_hud.Get()) {
            m_hud = hud;
            kicks.emplace_back();
        }
        const bool attacking = hud->CurrentState == KIckBoxingHudManager::State::AttackInProgres;
        if (attacking && !m_attacking && hud->PreviousState == KIckBoxingHudManager::State::PlayerTurn)
            kicks.back().push_back(fight->SubtractionFactor);
        m_attacking = attacking;
    }

    std::vector<std::vector<float>> kicks;

private:
    int m_index;
    bool m_started = false;
    Ref<KIckBoxingHudManager> m_hud;  // the visit's HUD; a new one is a new visit
    bool m_attacking = false;
};

// One journey a process: each fight is a test of its own.
class FightJourney : public Journey, public ::testing::WithParamInterface<Fight> {
protected:
    // The fight alone, from a fresh profile that starts at it; each visit's rows are its result.
    std::vector<std::string> PlayFight(Policy policy) {
        const Played run = Play(PlayerSettings{policy, AdHabit::watch, 1, {GetParam().index}}, 600, std::ref(watch));
        EXPECT_EQ(run.status, 0) << run.err << run.out;
        std::vector<std::string> results;
        for (const LevelRow& row : run.report.Rows()) {
            EXPECT_EQ(row.index, GetParam().index);
            EXPECT_EQ(row.templateName, GetParam().templateName);
            results.push_back(row.result);
        }
        return results;
    }

    FightWatch watch{GetParam().index};
};

const auto kFourPerfect = ElementsAre(FloatEq(0.25f), FloatEq(0.25f), FloatEq(0.25f), FloatEq(0.25f));

TEST_P(FightJourney, IsWonWithFourPerfectKicks) {
    EXPECT_THAT(PlayFight(Policy::good), ElementsAre("won"));
    ASSERT_EQ(watch.kicks.size(), 1u);
    EXPECT_THAT(watch.kicks[0], kFourPerfect);
}

TEST_P(FightJourney, IsLostOnMissesThenWonOnItsReplay) {
    EXPECT_THAT(PlayFight(Policy::bad), ElementsAre("failed", "won"));
    ASSERT_EQ(watch.kicks.size(), 2u);
    EXPECT_THAT(watch.kicks[0], Each(FloatEq(0.1f)));
    EXPECT_THAT(watch.kicks[1], kFourPerfect);
}

INSTANTIATE_TEST_SUITE_P(Fights, FightJourney, ::testing::Values(Fight{9, "Level9"}, Fight{17, "Level18"}),
                         [](const ::testing::TestParamInfo<Fight>& fight) { return std::string(fight.param.templateName); });

}  // namespace
}  // namespace kiko::bot
