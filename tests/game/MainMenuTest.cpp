// The main menu (first visit, the rate prompt, the flags it hands on) and level select.

#include "MenuTest.h"

#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/LevelManager.h"
#include "game/MainMenumanager.h"
#include "game/PluginCallBackTest.h"
#include "platform/input/Cursor.h"
#include "platform/ui/Button.h"

namespace kiko {
namespace {

// Walks through the menus by clicking buttons found by path, then checks which menus are shown,
// what progress is stored and which flags are handed on. MenuTest leaves the engine in the loading
// scene, and ToMainMenu runs it until the main menu is open. Stored progress, the rated flag and
// prompt subscriptions must therefore be in place before ToMainMenu, because the menu acts on them
// as it opens. RatePrompt and LevelSelect repeat this path with different starting progress.
class MainMenu : public test::MenuTest {
protected:
    // A missing path throws from At, while a button that refuses the click fails the assertion.
    // That assertion leaves only this helper, so the test itself goes on.
    void Click(std::string_view path) { ASSERT_TRUE(At(path).GetComponent<Button>()->Click()); }
};

TEST_F(MainMenu, FirstVisitOnAFreshInstallLeavesTheTutorialOpensTheHeaderAndPromptsNothing) {
    int prompts = 0;
    AdController::reviewDialogMethod.Subscribe([&] { ++prompts; });
    // Locked and hidden on purpose, so that the free, visible cursor below is the menu's doing and
    // not a default.
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
    ToMainMenu();
    EXPECT_EQ(GameConstants::IsTutorial(), 0);  // the first level's tutorial marks it done
    EXPECT_EQ(CharactercutsomizationManager::IsPlayerUnlock(0), 1);
    EXPECT_TRUE(Shown("Header(Clone)"));
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    EXPECT_TRUE(Shown("MainMenu(Clone)/Buttons/Rate"));
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(GameConstants::GetRated(), 1);  // the reward router's count for this run
    EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnBecomeActive);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    EXPECT_TRUE(AudioManager::Instance->main->IsPlaying());
    EXPECT_EQ(AudioManager::Instance->main->clip, AudioManager::Instance->Menus);
}

// The loading scene visited again brings its spawner and reward router again: the ones kept from
// the first visit stay the only ones, so one main menu opens and a reward is paid once.
TEST_F(MainMenu, TheKeptSpawnerAndRewardRouterAreMadeOncePerProcess) {
    ToMainMenu();
    const Ref<MenuManager> first = MenuManager::Instance;
    for (const int scene : {0, 2, 0}) {
        SCOPED_TRACE(scene);
        engine->LoadScene(scene);
        Frames(2);
        EXPECT_EQ(engine->FindObjectsOfType<MenuManager>().size(), 1u);
        EXPECT_EQ(engine->FindObjectsOfType<PluginCallBackTest>().size(), 1u);
        // The count alone would also pass if a new manager had replaced the old one, so the
        // identity is compared as well.
        EXPECT_EQ(MenuManager::Instance.Get(), first.Get());
    }
    // The loop ended in the loading scene, so its delay runs out once more and opens the main
    // menu.
    Seconds(3.05);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    int menus = 0;
    engine->ForEachObject([&](GameObject& o) {
        menus += o.Name() == "MainMenu(Clone)";
        return true;
    });
    EXPECT_EQ(menus, 1);
    for (const LogEntry& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

class RatePrompt : public MainMenu, public ::testing::WithParamInterface<bool> {};

TEST_P(RatePrompt, TheCounterAtTwoPromptsOnceAndOnlyAPlayerWhoHasNotRated) {
    const bool rated = GetParam();
    int prompts = 0;
    AdController::reviewDialogMethod.Subscribe([&] { ++prompts; });
    // The reward router has already made the count 1, so this makes it 2, the value that prompts.
    // The visit itself raises it to 3, whether or not the player has rated.
    GameConstants::SetRated();  // an earlier run's count; the reward router counted this one
    if (rated) AdConstants::userHasRatedApp();
    ToMainMenu();
    Frames(1);
    EXPECT_EQ(GameConstants::GetRated(), 3);
    EXPECT_EQ(prompts, rated ? 0 : 1);
    // Not rated: the menu is gone until the rate dialog brings it back. Rated: it stays, without
    // its rate button.
    EXPECT_EQ(Shown("MainMenu(Clone)"), rated);
    if (rated) {
        EXPECT_FALSE(At("MainMenu(Clone)/Buttons/Rate").ActiveSelf());
    }
    // The next visit finds the counter at 3 and prompts nothing.
    Open(MenuManager::Instance->MainMenu);
    // Had the visit left the counter at 2, this second menu would prompt again.
    Frames(2);
    EXPECT_EQ(prompts, rated ? 0 : 1);
    EXPECT_EQ(GameConstants::GetRated(), 3);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, RatePrompt, ::testing::Bool());

TEST_F(MainMenu, PlayShowsNextInCustomizationButItsOwnButtonLaterDoesNot) {
    ToMainMenu();
    Click("MainMenu(Clone)/Buttons/Play");
    Frames(1);
    EXPECT_TRUE(MainMenumanager::ShowNextButton);
    EXPECT_TRUE(Shown("CharacterCustomization(Clone)/Buttons/Next"));
    EXPECT_FALSE(Shown("MainMenu(Clone)"));
    Click("CharacterCustomization(Clone)/Buttons/Back");
    Frames(2);
    // Coming back clears the flag that Play set; otherwise customization opened from Characters
    // would still show Next.
    EXPECT_FALSE(MainMenumanager::ShowNextButton);
    Click("MainMenu(Clone)/Buttons/Characters");
    Frames(1);
    EXPECT_TRUE(Shown("CharacterCustomization(Clone)"));
    EXPECT_FALSE(Shown("CharacterCustomization(Clone)/Buttons/Next"));
}

TEST_F(MainMenu, NextStartsTheFurthestUnlockedLevel) {
    GameConstants::SetMaxLevelPlayed(6);
    // Differs from the furthest level, so the 6 read at the end shows which of the two Next uses.
    GameConstants::SetLevels(2);
    ToMainMenu();
    Click("MainMenu(Clone)/Buttons/Play");
    Frames(1);
    Click("CharacterCustomization(Clone)/Buttons/Next");
    // No frame has run since the click: the loading menu is up at once, and the scene follows
    // within two frames.
    EXPECT_TRUE(Shown("Loading(Clone)"));
    Frames(2);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 2);
    EXPECT_EQ(GameConstants::GetLevel(), 6);
    EXPECT_TRUE(Shown("Level6(Clone)"));
}

// The furthest level by its index from 0, and whether that index is odd, which decides between the
// two highlight sprites.
struct Furthest {
    int level;
    bool odd;
};

class LevelSelect : public MainMenu, public ::testing::WithParamInterface<Furthest> {};

TEST_P(LevelSelect, UnlocksUpToTheFurthestLevelAndHighlightsIt) {
    const Furthest c = GetParam();
    GameConstants::SetMaxLevelPlayed(c.level);
    ToMainMenu();
    Click("MainMenu(Clone)/Buttons/Levels");
    auto& select = *At("LevelSelection(Clone)").GetComponent<LevelManager>();
    // The furthest level itself is open: for 3, the locks 0 to 3 are off and 4 to 19 are on.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(select.Locks[static_cast<std::size_t>(i)]->ActiveSelf(), i > c.level) << "level " << i;
    EXPECT_EQ(select.Levels[static_cast<std::size_t>(c.level)]->sprite, c.odd ? select.SelectedLevel2 : select.SelectedLevel1);
    // No row makes 19 the furthest level, so the last button must not carry the highlight.
    EXPECT_NE(select.Levels[19]->sprite, select.SelectedLevel1);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, LevelSelect, ::testing::Values(Furthest{0, false}, Furthest{3, true}, Furthest{18, false}));

TEST_F(MainMenu, ALevelButtonStoresItsLevelAndLoadsPlayAndBackReturns) {
    ToMainMenu();
    Click("MainMenu(Clone)/Buttons/Levels");
    Click("LevelSelection(Clone)/Back");
    Frames(1);
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    EXPECT_FALSE(Shown("LevelSelection(Clone)"));
    Click("MainMenu(Clone)/Buttons/Levels");
    Click("LevelSelection(Clone)/Levels/Level1");
    // With fresh progress only the first level is open. The lock over the second refuses the
    // click, so the choice of Level1, stored as 0, stands.
    EXPECT_FALSE(At("LevelSelection(Clone)/Levels/Level2/Lock").GetComponent<Button>()->Click());
    Frames(2);
    EXPECT_EQ(GameConstants::GetLevel(), 0);
    EXPECT_TRUE(Shown("Level1(Clone)"));
}

}  // namespace
}  // namespace kiko
