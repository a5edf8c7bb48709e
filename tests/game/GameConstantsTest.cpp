// The progress store's keys, defaults and add-semantics.

#include "GameTest.h"

#include "shared/GameConstants.h"

namespace kiko {
namespace {

// Checks the progress counters through their getters, and through the raw preference keys where
// the stored name itself matters. The fixture adds nothing to GameTest, which builds an engine
// over a new profile directory for each test, so no count carries over from one test to the next.
class GameConstantsTest : public test::GameTest {};

TEST_F(GameConstantsTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(GameConstants::GetLevel(), 0);
    EXPECT_EQ(GameConstants::GetCoins(), 0);
    EXPECT_EQ(GameConstants::IsTutorial(), 0);
    EXPECT_EQ(GameConstants::GetMaxLevels(), 10);
    EXPECT_EQ(GameConstants::GetMusic(), 0);
}

TEST_F(GameConstantsTest, SetCoinsAddsAndMayGoNegative) {
    GameConstants::SetCoins(10);
    GameConstants::SetCoins(5);
    EXPECT_EQ(GameConstants::GetCoins(), 15);
    // SetCoins takes a change, not a balance: 10 and then 5 give 15, and -20 leaves -5, since
    // nothing clamps at zero.
    GameConstants::SetCoins(-20);
    EXPECT_EQ(GameConstants::GetCoins(), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), -5);
}

TEST_F(GameConstantsTest, CountersAndOnceOnlyMarkers) {
    GameConstants::SetRated();
    EXPECT_EQ(GameConstants::GetRated(), 1);
    GameConstants::SetRated();
    EXPECT_EQ(GameConstants::GetRated(), 2);
    GameConstants::TutorialCompleted();
    EXPECT_EQ(GameConstants::IsTutorial(), 1);
    GameConstants::Gameplayed();
    EXPECT_EQ(PlayerPrefs::GetInt("IS_GAME_ALREADY_PLAYED"), 1);
    GameConstants::SetLevels(7);
    GameConstants::SetMaxLevelPlayed(9);
    EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("NumberOfLevelsPlayed"), 9);
}

}  // namespace
}  // namespace kiko
