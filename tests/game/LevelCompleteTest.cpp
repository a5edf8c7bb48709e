// Level completion: the reward and outcome, the gift on every third level, the multiplier
// countdown on real time, progress after a win, and where Next leads.

#include "MenuTest.h"

#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/LevelCompleteManager.h"
#include "game/RoyalItemDisplayer.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/ui/RectTransform.h"

namespace kiko {
namespace {

using Manager = CharactercutsomizationManager;

class LevelComplete : public test::MenuTest {
protected:
    /// Plays level `level` with `furthest` unlocked and ends it at once.
    LevelCompleteManager& Complete(int level, int furthest) {
        GameConstants::SetLevels(level);
        GameConstants::SetMaxLevelPlayed(furthest);
        Manager::UnlockPlayer(0);
        EnterScene(2);
        Frames(1);
        Open(MenuManager::Instance->LevelComplete);
        return *LevelCompleteManager::Instancce;
    }
    static std::string Label(const Ref<Text>& text) { return text->text; }
    static bool Sounding(const Clip& clip) {
        const AudioSource& sounds = *AudioManager::Instance->Sounds;
        return sounds.clip == clip && sounds.IsPlaying();
    }
    static void UnlockEveryCharacter() {
        for (int id = 0; id <= 10; ++id) Manager::UnlockPlayer(id);
    }
    /// The header's coin count as it changes over `seconds`, starting with what it shows now.
    std::vector<std::string> HeaderCounts(double seconds) {
        const Ref<Text> coins = At("Header(Clone)/Coins").GetComponent<Text>();
        std::vector<std::string> counts{coins->text};
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            Frames(1);
            if (coins->text != counts.back()) counts.push_back(coins->text);
        }
        return counts;
    }
};

TEST_F(LevelComplete, AnOrdinaryLevelPaysTenStartsTheCountdownAndUnlocksTheNext) {
    LevelCompleteManager& menu = Complete(4, 4);
    EXPECT_EQ(GameConstants::GetCoins(), 10);
    EXPECT_EQ(Label(menu.RewardText), "x 10");
    EXPECT_EQ(Label(menu.Header), "ACTIVITY COMPLETED");
    EXPECT_TRUE(Sounding(AudioManager::Instance->Victory));
    EXPECT_EQ(Label(menu.TimerTxt), "X 9");
    EXPECT_FLOAT_EQ(menu.TimerImage->fillAmount(), 0.9f);
    EXPECT_FALSE(menu.GiftSystem->ActiveSelf());
    EXPECT_TRUE(menu.Dialoge->ActiveSelf());
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 5);
    EXPECT_TRUE(Shown("Header(Clone)"));
    EXPECT_EQ(LevelCompleteManager::CoinManagerFinal.Get(), menu.CoinManager2.Get());
    Frames(1);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnGameOver);  // the interstitial request
    bool win = false;
    const AnalyticsEvent* last = nullptr;
    for (const AnalyticsEvent& e : engine->Service<AnalyticsRecorder>().Events()) {
        if (e.name != "Level") continue;
        win = win || e.Text("win") == "5";
        last = &e;
    }
    EXPECT_TRUE(win);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Text("completed"), "5");
    // The ten coins fly to the header, which counts up to the balance.
    Seconds(2.5);
    EXPECT_EQ(At("Header(Clone)/Coins").GetComponent<Text>()->text, "10");
    EXPECT_EQ(At("Header(Clone)/Coins").GetComponent<RoyalItemDisplayer>()->_itemQuantity, 10);
}

// The header shows the old balance and counts up by one as each coin lands: one coin flies per
// coin paid, up to the animator's cap, above which each coin carries a share.
TEST_F(LevelComplete, TheHeaderCountsTheCoinsPaidUpFromTheOldBalance) {
    GameConstants::SetCoins(20);
    GameConstants::LevelWin = false;
    LevelCompleteManager& menu = Complete(7, 7);  // the bridge run lost pays 5
    EXPECT_EQ(HeaderCounts(2.5), (std::vector<std::string>{"20", "21", "22", "23", "24", "25"}));

    GameConstants::SetCoins(45);
    menu.CoinManager2->CollectItem(45);
    const std::vector<std::string> counts = HeaderCounts(4);
    ASSERT_EQ(counts.size(), 21U);  // the old balance, then a step per coin of the cap of 20
    EXPECT_EQ(counts.front(), "25");
    EXPECT_EQ(counts.back(), "70");
}

// A coin leaves the menu's middle, bows to the right of the straight way and lands on the header's
// coin count, where the player sees it.
TEST_F(LevelComplete, TheCoinsFlyAlongACurveIntoTheHeadersCount) {
    LevelCompleteManager& menu = Complete(4, 4);
    const Transform& fly = menu.CoinManager1->transform();
    const auto centre = [](const GameObject& object) { return object.GetComponent<RectTransform>()->WorldRect().center(); };
    ASSERT_GE(fly.ChildCount(), 2);
    const Ref<GameObject> coin = &fly.GetChild(1).Owner();  // the first coin, just out (after the template)
    const Vector2 from = centre(*coin);
    const Vector2 to = centre(At("Header(Clone)/Coins"));
    const Vector2 way = to - from;
    float furthest = 0;  // to the right of the straight way, as a share of its length
    Vector2 last = from;
    for (int frame = 0; frame < 120 && coin; ++frame) {
        last = centre(*coin);
        furthest = std::max(furthest, (way.y * (last.x - from.x) - way.x * (last.y - from.y)) / glm::dot(way, way));
        Frames(1);
    }
    EXPECT_FALSE(coin) << "it lands";
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LT(glm::length(last - to), 60.0f) << "its last place short of the header's count";
}

TEST_F(LevelComplete, TheCountdownRunsOnRealTimeAndStandsWhileSomethingStopsTheGame) {
    LevelCompleteManager& menu = Complete(4, 4);
    Time::SetTimeScale(0.25f);  // slow motion does not stretch it
    Seconds(3.01);
    EXPECT_EQ(Label(menu.TimerTxt), "X 6");
    Time::SetTimeScale(1);
    {
        GameTimeStop dialog;  // a cross promotion over the menu
        dialog.Take();
        Seconds(4);
        EXPECT_EQ(Label(menu.TimerTxt), "X 6");
    }
    Seconds(5);
    EXPECT_EQ(Label(menu.TimerTxt), "X 1");
    EXPECT_TRUE(menu.ClaimButton->gameObject().ActiveSelf());
    // At "X 0" the claim would pay nothing: it is no longer offered.
    Seconds(1);
    EXPECT_EQ(Label(menu.TimerTxt), "X 0");
    EXPECT_FALSE(menu.ClaimButton->gameObject().ActiveSelf());
}

TEST_F(LevelComplete, AClaimInTheLastSecondMultipliesByOne) {
    LevelCompleteManager& menu = Complete(5, 5);
    Seconds(8.5);
    ASSERT_EQ(menu.time, 1);
    menu.LevelCompleteClaim();
    EXPECT_EQ(LevelCompleteManager::Multiplier, 1);
    EXPECT_TRUE(LevelCompleteManager::LevelCompleted);
    EXPECT_FALSE(menu.ClaimButton->interactable);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnRewarded);
    Seconds(2);
    EXPECT_TRUE(menu.ClaimButton->gameObject().ActiveSelf());  // claimed: the countdown stopped
    menu.Home();
    Frames(1);
    EXPECT_FALSE(LevelCompleteManager::LevelCompleted);
}

TEST_F(LevelComplete, TheFirstLevelGivesAGiftWithoutAnAdOrADeclineThenTheRewardPanel) {
    LevelCompleteManager& menu = Complete(0, 0);
    EXPECT_EQ(GameConstants::GetCoins(), 10);
    EXPECT_TRUE(menu.GiftSystem->ActiveSelf());
    EXPECT_FALSE(menu.Dialoge->ActiveSelf());
    EXPECT_FALSE(menu.NothanksButton->ActiveSelf());
    EXPECT_FALSE(menu.GiftAdImage->ActiveSelf());
    // The first gift is handed over inside this call, so GiftClaimed, which marks a gift waiting
    // for an ad, stays false. Character 0 is already owned, which makes 1 the gift.
    menu.ClaimClickListener();
    EXPECT_FALSE(LevelCompleteManager::GiftClaimed);
    EXPECT_EQ(Manager::IsPlayerUnlock(1), 1);
    EXPECT_EQ(Manager::GetSelectedPlayer(), 1);
    EXPECT_TRUE(menu.Skins[1]->ActiveSelf());
    EXPECT_FALSE(menu.Gift->ActiveSelf());
    EXPECT_FALSE(Shown("LevelComplete(Clone)/GiftSystem/Box/Gift/Claim"));  // one gift per level
    EXPECT_TRUE(menu.rays->ActiveSelf());
    // The two waits bracket a delay of five seconds: the reward panel is still hidden at 4.9 s and
    // open at 5.1 s.
    Seconds(4.9);
    EXPECT_FALSE(menu.Dialoge->ActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(menu.Dialoge->ActiveSelf());
    EXPECT_FALSE(menu.GiftSystem->ActiveSelf());
    // The countdown starts with the panel, not with the menu; otherwise about five of its seconds
    // would be gone by now.
    EXPECT_EQ(Label(menu.TimerTxt), "X 9");
}

TEST_F(LevelComplete, ALaterGiftAsksForAnAdAndWithEveryCharacterOwnedNoneIsOffered) {
    LevelCompleteManager& gift = Complete(3, 3);
    EXPECT_TRUE(gift.NothanksButton->ActiveSelf());
    gift.ClaimClickListener();
    EXPECT_TRUE(LevelCompleteManager::GiftClaimed);
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnRewarded);
    // The flag is static and outlives the menu, so the pending gift is cleared by hand before a
    // second menu opens on the same level.
    LevelCompleteManager::GiftClaimed = false;
    Destroy(gift.gameObject());
    Frames(1);

    UnlockEveryCharacter();
    Open(MenuManager::Instance->LevelComplete);
    LevelCompleteManager& none = *LevelCompleteManager::Instancce;
    EXPECT_FALSE(none.GiftSystem->ActiveSelf());
    EXPECT_TRUE(none.Dialoge->ActiveSelf());
    EXPECT_EQ(Label(none.TimerTxt), "X 9");
}

// storedAfter is the level held once the menu has opened, and nextPlays is the one that starts
// after Next. In each case nextPlays is storedAfter + 1: finishing level 19 stores 1, so Next
// plays 2.
struct NextCase {
    const char* name;
    int level;
    int furthest;
    int storedAfter;
    int furthestAfter;
    int nextPlays;
};

class NextLevel : public LevelComplete, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevel, AdvancesProgressOnlyFromTheFurthestLevelAndPlaysTheNext) {
    const NextCase c = GetParam();
    LevelCompleteManager& menu = Complete(c.level, c.furthest);
    EXPECT_EQ(GameConstants::GetLevel(), c.storedAfter);
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), c.furthestAfter);
    EXPECT_TRUE(menu.NextButton->ActiveSelf());
    EXPECT_FALSE(menu.Level9Complete->ActiveSelf());
    menu.NextClickListener();
    // One frame loads the play scene again and the second instantiates its level.
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 2);
    EXPECT_EQ(GameConstants::GetLevel(), c.nextPlays);
    EXPECT_TRUE(Shown(MenuManager::Instance->Levels.at(static_cast<std::size_t>(c.nextPlays)) + "(Clone)"));
}

INSTANTIATE_TEST_SUITE_P(LevelComplete, NextLevel,
                         ::testing::Values(NextCase{"ReplayBelowTheFurthest", 2, 5, 2, 5, 3},
                                           NextCase{"FurthestLevel", 8, 8, 8, 9, 9}),
                         [](const auto& test) { return std::string(test.param.name); });

// The last level won completes the journey: the stored level stays (Restart replays it) and the
// journey-complete button takes Next's place; it starts the journey over at the first activity.
TEST_F(LevelComplete, TheLastLevelRestartsItselfOrStartsTheJourneyOver) {
    LevelCompleteManager& menu = Complete(19, 19);
    EXPECT_EQ(GameConstants::GetLevel(), 19);
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 19);
    EXPECT_FALSE(menu.NextButton->ActiveSelf());
    EXPECT_TRUE(menu.Level9Complete->ActiveSelf());
    menu.RestartClickListener();
    Frames(2);
    EXPECT_TRUE(Shown("Level20(Clone)"));
    // Next (hidden here) would go on at the first activity too, keeping progress.
    Open(MenuManager::Instance->LevelComplete);
    LevelCompleteManager::Instancce->NextClickListener();
    Frames(2);
    EXPECT_EQ(GameConstants::GetLevel(), 0);
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 19);
    EXPECT_TRUE(Shown("Level1(Clone)"));
    GameConstants::SetLevels(19);
    EnterScene(2);
    Frames(1);

    Open(MenuManager::Instance->LevelComplete);
    LevelCompleteManager::Instancce->Level9Completed();
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 2);
    EXPECT_EQ(GameConstants::GetLevel(), 0);
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 0);
    EXPECT_TRUE(Shown("Level1(Clone)"));
}

TEST_F(LevelComplete, ALostFightPaysFiveReplaysItAndKeepsProgress) {
    GameConstants::LevelWin = false;
    LevelCompleteManager& menu = Complete(9, 9);
    // The level template clears LevelWin when it is instantiated; a fight leaves it false when lost.
    EXPECT_EQ(GameConstants::GetCoins(), 5);
    EXPECT_EQ(Label(menu.Header), "ACTIVITY FAILED");
    EXPECT_TRUE(Sounding(AudioManager::Instance->Failure));
    EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), 9);
    EXPECT_EQ(GameConstants::IsGameplayed(), 1);
    menu.NextClickListener();
    Frames(2);
    EXPECT_EQ(GameConstants::GetLevel(), 9);
}

}  // namespace
}  // namespace kiko
