// The pause, save-me and no-video menus, the reward router's priorities and undo steps, and the
// rate dialog with the in-app review behind it. The ad controller's answers are raised as its
// events, as its reward decision raises them.

#include "MenuTest.h"

#include "economy/StoreHandler.h"
#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/GamePlayManager.h"
#include "game/LevelCompleteManager.h"
#include "game/NativeAndroidRateDialogListener.h"
#include "game/NoVideoAlertManager.h"
#include "game/PauseListener.h"
#include "game/SaveMeMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/PrefsStore.h"
#include "shared/LevelCatalogue.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace kiko {
namespace {

// Checks how an ad's outcome reaches the menu that asked for it. A menu call leaves a pending
// mark, such as SkipLevel, _SaveMe or GiftClaimed. Reward, Cancel or NoVideo then raises the
// controller's static event, and the router acts on whatever is pending and clears it. The request
// therefore has to come before the answer, and Play before anything that needs a running level.
// The stored progress and the time scale are shared by the menus, so many tests check them along
// with what is on screen. RateDialog reuses the fixture for the rating prompt.
class RewardRouting : public test::MenuTest {
protected:
    // The routing flags are app statics: each test's engine starts them afresh.
    /// Plays level `level` with `furthest` unlocked, past the level's instantiation.
    void Play(int level, int furthest) {
        // Level and progress are stored before scene 2 is entered, because the level is
        // instantiated from them there.
        GameConstants::SetLevels(level);
        GameConstants::SetMaxLevelPlayed(furthest);
        CharactercutsomizationManager::UnlockPlayer(0);
        ToMainMenu();
        EnterScene(2);
        Frames(1);
    }
    // Goes through the gameplay button, as the player does, and returns the listener that this
    // opens. It needs a level in play, so call Play first.
    PauseListener& Pause() {
        GamePlayManager::Instance->PauseButtonClicked();
        return *engine->FindObjectOfType<PauseListener>();
    }
    // Raising an event runs its handlers before the call returns, so a test can check flags and
    // stored values on the next line. Objects being closed or scenes being loaded still need a
    // frame or more.
    static void Reward() { AdController::gaveRewardMethod.Raise(); }
    static void Cancel() { AdController::cancelRewardedAdMethod.Raise(); }
    static void NoVideo() { AdController::noRewardedVideoMethod.Raise(); }
    static AudioSource& Effects() { return *AudioManager::Instance->Sounds; }
    // The clip alone is not enough, since a stopped source can still hold the button sound from
    // earlier.
    static bool Clicked() {
        return Effects().IsPlaying() && Effects().clip == AudioManager::Instance->ButtonSound;
    }
};

// The level is counted from 0 and indexes the menu's objective list directly. fightHud tells which
// of the two HUDs must be back after resuming.
struct PauseCase {
    int level;
    bool skipShown;
    bool fightHud;
};

TEST_F(RewardRouting, PauseShowsTheObjectiveStopsTimeAndResumesTheRightHud) {
    // Level 19 is the last of the twenty, so it has no next level to skip to. Level 9 must come
    // back to the fight HUD, the other two to the ordinary one.
    for (const PauseCase c : {PauseCase{4, true, false}, PauseCase{9, true, true}, PauseCase{19, false, false}}) {
        Play(c.level, c.level);
        PauseListener& pause = Pause();
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_EQ(pause.Objective->text, pause.LevelObjective.at(static_cast<std::size_t>(c.level)));
        EXPECT_EQ(pause.SkipLevelButton->ActiveSelf(), c.skipShown) << c.level;
        EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnPause);
        pause.Resume();
        Frames(1);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(engine->FindObjectOfType<PauseListener>());
        GamePlayManager& gameplay = *GamePlayManager::Instance;
        EXPECT_EQ(gameplay.KickBoxingHud->ActiveSelf(), c.fightHud) << c.level;
        EXPECT_EQ(gameplay.Hud->ActiveSelf(), !c.fightHud) << c.level;
        engine->LoadScene(1);
        Frames(1);
    }
}

// Each level's pause menu speaks of that level: the word of its own objective it must name.
TEST_F(RewardRouting, ThePauseMenuRepeatsEachLevelsOwnObjective) {
    // Indexed by level number, so entry 4, FISH, belongs to level 4. Looking for one word lets the
    // sentence be reworded, while a list shifted by one still fails: level 4 would then show the
    // text for PET or FIRE.
    const std::vector<const char*> words = {"SHELTER", "APPLE",   "KEY",   "PET",   "FISH",   "FIRE",  "TREASURE",
                                            "BRIDGE",  "ROBBER",  "ROBBER", "PHONE", "CHARGER", "FIELD", "BIRDS",
                                            "CHOOSE",  "HARVEST", "BRIDGE", "CHAMPION", "HUT",  "QUIZ"};
    // A new level needs a word above. The assert stops the test before the loop could index past
    // the end of the list.
    ASSERT_EQ(static_cast<int>(words.size()), LevelCatalogue::Count());
    for (int level = 0; level < LevelCatalogue::Count(); ++level) {
        Play(level, level);
        PauseListener& pause = Pause();
        EXPECT_THAT(pause.Objective->text, ::testing::HasSubstr(words[static_cast<std::size_t>(level)])) << level;
        engine->LoadScene(1);
        Frames(1);
    }
}

// The pause hides the objective panel (or it had hidden itself after typing): play resumes with
// the current objective on screen again.
TEST_F(RewardRouting, ResumeShowsTheCurrentObjectiveAgain) {
    Play(4, 4);
    Seconds(6);  // typed out, and the panel hid itself 3 s later
    GamePlayManager& gameplay = *GamePlayManager::Instance;
    ASSERT_FALSE(gameplay.MapTutorial->ActiveSelf());
    Pause().Resume();
    EXPECT_TRUE(gameplay.MapTutorial->ActiveSelf());
    // The objective types itself out, so the whole sentence can be compared only after a while.
    Seconds(2);
    EXPECT_EQ(gameplay.MapIdicator->text, "GET THE FISH FOOD.");
}

TEST_F(RewardRouting, TheSoundSwitchClicksOnlyWhenItTurnsSoundOn) {
    Play(2, 2);
    PauseListener& pause = Pause();
    // Silences anything still playing from opening the menu, so that Clicked() answers for the
    // switch alone.
    Effects().Stop();
    pause.SoundClickListener();
    EXPECT_EQ(GameConstants::GetSound(), 0);
    EXPECT_FALSE(Clicked());
    EXPECT_TRUE(pause.SoundOff->ActiveSelf());
    EXPECT_FALSE(pause.SoundOn->ActiveSelf());
    pause.SoundClickListener();
    EXPECT_EQ(GameConstants::GetSound(), 1);
    EXPECT_TRUE(Clicked());
    EXPECT_TRUE(pause.SoundOn->ActiveSelf());
    // Music has its own source and its own pair of icons, and switching it off stops that source
    // within the call.
    pause.MusicClickListener();
    EXPECT_FALSE(AudioManager::Instance->main->IsPlaying());
    EXPECT_TRUE(pause.MusicOff->ActiveSelf());
}

// furthest is the highest level unlocked before the skip and furthestAfter the one expected once
// the reward has been paid.
struct SkipCase {
    int level;
    int furthest;
    int furthestAfter;
};

TEST_F(RewardRouting, ARewardedSkipPlaysTheNextLevelAndNeverLowersTheFurthest) {
    // Skipping level 4 with 10 unlocked plays 5 and leaves 10 as it was. Skipping level 10, itself
    // the furthest, plays 11 and raises the furthest to 11.
    for (const SkipCase c : {SkipCase{4, 10, 10}, SkipCase{10, 10, 11}}) {
        Play(c.level, c.furthest);
        Pause().SkipLevelListener();
        EXPECT_TRUE(PauseListener::SkipLevel);
        EXPECT_EQ(AdConstants::currentState, AdConstants::States::OnRewarded);
        // The flag and the stored levels change within this call. The level itself is rebuilt
        // during the frames that follow.
        Reward();
        EXPECT_FALSE(PauseListener::SkipLevel);
        EXPECT_EQ(GameConstants::GetMaxLevelPlayed(), c.furthestAfter);
        EXPECT_EQ(GameConstants::GetLevel(), c.level + 1);
        // Cleared so that the instantiation line found below can only come from the reload.
        Log::ClearCapture();
        Frames(2);
        EXPECT_EQ(Time::timeScale(), 1) << "the reload closed the pause menu, and its stop with it";
        EXPECT_TRUE(Log::Contains("Instantiated Level number : " + std::to_string(c.level + 1)));
        EXPECT_FALSE(engine->FindObjectOfType<PauseListener>());
    }
}

TEST_F(RewardRouting, NoVideoOverThePauseMenuLeavesTimeStoppedAndTheMenuOpen) {
    Play(3, 3);
    Pause().SkipLevelListener();
    // Without internet the controller answers "no video" 0.25 s of real time later.
    Seconds(0.4);
    ASSERT_TRUE(Shown("NoVideoAlert(Clone)"));
    EXPECT_TRUE(Log::Contains("No Rewards"));
    // Continue settles the pending skip without a reward. Time must stay at 0 because the pause
    // menu underneath is still open, and only leaving that menu should start it again.
    engine->FindObjectOfType<NoVideoAlertManager>()->Continue();
    Frames(1);
    EXPECT_FALSE(Shown("NoVideoAlert(Clone)"));
    EXPECT_FALSE(PauseListener::SkipLevel);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(Shown("PauseMenu(Clone)"));
    // A cancelled skip ad leaves it stopped too.
    engine->FindObjectOfType<PauseListener>()->SkipLevelListener();
    Cancel();
    EXPECT_FALSE(PauseListener::SkipLevel);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(GameConstants::GetLevel(), 3);
}

TEST_F(RewardRouting, ASaveMeLeftAloneFailsTheRunAfterThirteenSeconds) {
    // On a level whose outcome the level-complete menu reads from LevelWin.
    Play(9, 9);
    // Set to a win beforehand, so the failed title below shows that the timeout itself turned the
    // result into a loss.
    GameConstants::LevelWin = true;
    Open(MenuManager::Instance->SaveMeMenu);
    // The two waits stand on either side of the 13 s limit: the offer is still open at 12.9 s and
    // gone by 13.1 s.
    Seconds(12.9);
    EXPECT_TRUE(Shown("SaveMeMenu(Clone)"));
    Seconds(0.2);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)"));
    ASSERT_TRUE(Shown("LevelComplete(Clone)"));
    EXPECT_EQ(At("LevelComplete(Clone)/Title").GetComponent<Text>()->text, "ACTIVITY FAILED");
    EXPECT_EQ(GameConstants::GetCoins(), 5);
    // The static handle has to empty along with the menu, since a second offer removes itself
    // while a first one is held.
    EXPECT_FALSE(SaveMeMenuManager::instance);
}

TEST_F(RewardRouting, ASaveMeCancelledFailsTheRunAndASecondOneRemovesItself) {
    Play(6, 6);
    Open(MenuManager::Instance->SaveMeMenu);
    SaveMeMenuManager& first = *SaveMeMenuManager::instance;
    Open(MenuManager::Instance->SaveMeMenu);
    const auto& log = Log::Captured();
    // Searched by hand because the level matters as well as the text: the second offer must report
    // its own object as an error.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.text == "SaveMeMenu(Clone) (GameObject)";
    }));
    Frames(1);
    EXPECT_EQ(engine->FindObjectsOfType<SaveMeMenuManager>().size(), 1u);
    EXPECT_EQ(SaveMeMenuManager::instance.Get(), &first);

    // Asking for the ad marks the continue as pending and disables the button, so the same offer
    // cannot ask twice.
    first.SaveMe();
    EXPECT_TRUE(SaveMeMenuManager::_SaveMe);
    EXPECT_FALSE(first.saveButton->interactable);
    Seconds(14);  // the ad decides; the timeout no longer runs
    ASSERT_TRUE(Shown("SaveMeMenu(Clone)"));
    // Set to a win so that the check after Cancel proves the cancellation changed it to a loss.
    GameConstants::LevelWin = true;
    Cancel();
    EXPECT_FALSE(SaveMeMenuManager::_SaveMe);
    EXPECT_FALSE(GameConstants::LevelWin);
    EXPECT_TRUE(Shown("LevelComplete(Clone)"));
    // Level complete is up as soon as the cancellation is handled, while the offer itself needs
    // frames to disappear.
    Frames(2);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)"));
}

TEST_F(RewardRouting, ASaveMeRewardClosesTheOfferAndAnyLevelComplete) {
    Play(6, 6);
    Open(MenuManager::Instance->SaveMeMenu);
    SaveMeMenuManager::instance->SaveMe();
    // Unlike a cancellation, the reward must leave no level-complete menu behind, so the run can
    // go on.
    Reward();
    Frames(1);
    EXPECT_FALSE(SaveMeMenuManager::_SaveMe);
    EXPECT_FALSE(Shown("SaveMeMenu(Clone)"));
    EXPECT_FALSE(Shown("LevelComplete(Clone)"));
}

TEST_F(RewardRouting, NoVideoContinueDuringAPendingGiftShowsTheRewardPanel) {
    Play(3, 3);
    Open(MenuManager::Instance->LevelComplete);
    LevelCompleteManager& menu = *LevelCompleteManager::Instancce;
    menu.ClaimClickListener();
    ASSERT_TRUE(LevelCompleteManager::GiftClaimed);
    NoVideo();
    NoVideo();  // a second answer while the notice is up opens no second one
    Frames(1);
    EXPECT_EQ(engine->FindObjectsOfType<NoVideoAlertManager>().size(), 1u);
    // Closing the notice settles the gift as well: the claim is no longer pending, the gift panel
    // closes and the reward panel opens although no video was watched.
    engine->FindObjectOfType<NoVideoAlertManager>()->Continue();
    EXPECT_FALSE(LevelCompleteManager::GiftClaimed);
    EXPECT_FALSE(menu.GiftSystem->ActiveSelf());
    EXPECT_TRUE(menu.Dialoge->ActiveSelf());
    Seconds(1.05);
    EXPECT_EQ(menu.TimerTxt->text, "X 8");
}

// Two requests wait for a single reward event here, the multiplied claim and the store's 500-coin
// ad. The claim is paid, and the store keeps its count of 3 and its Coin500 state, so its own
// request is neither counted nor dropped.
TEST_F(RewardRouting, TheMultipliedClaimWinsOverAnOpenStore) {
    Play(4, 4);
    Open(MenuManager::Instance->LevelComplete);
    Seconds(3);
    LevelCompleteManager& menu = *LevelCompleteManager::Instancce;
    menu.LevelCompleteClaim();
    const int multiplier = LevelCompleteManager::Multiplier;
    Open(MenuManager::Instance->Store);
    StoreHandler::Instance->Coin500ClickListener();
    // Read just before the reward, so that anything paid earlier stays out of the difference. A
    // multiplier of 3 would have to add exactly 30 coins.
    const int coins = GameConstants::GetCoins();
    Reward();
    EXPECT_EQ(GameConstants::GetCoins(), coins + multiplier * 10);
    EXPECT_EQ(StoreHandler::GetAdsFor500Coins(), 3);
    EXPECT_EQ(StoreHandler::currentAdState, StoreHandler::State::Coin500);
}

// With no mark set, the event must fall through every branch: no coins, no scene change and no
// level-complete menu.
TEST_F(RewardRouting, ARewardWithNothingPendingChangesNothing) {
    ToMainMenu();
    const int coins = GameConstants::GetCoins();
    Reward();
    Frames(1);
    EXPECT_EQ(GameConstants::GetCoins(), coins);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    EXPECT_FALSE(Log::Contains("Menu Name : LevelComplete"));
}

TEST_F(RewardRouting, TheRouterCountsTowardTheRatePromptOncePerRun) {
    ToMainMenu();
    EXPECT_EQ(GameConstants::GetRated(), 1);
    // Going into a level and back to the menu scene must leave the count at 1, since the first
    // arrival already counted for this run.
    EnterScene(2);
    EnterScene(1);
    EXPECT_EQ(GameConstants::GetRated(), 1);
}

class RateDialog : public RewardRouting {
protected:
    // Opens the dialog over the main menu and looks it up a frame later. It throws when there is
    // none, because gtest's ASSERT macros return without a value and cannot be used in a function
    // that returns a reference.
    NativeAndroidRateDialogListener& Prompt() {
        ToMainMenu();
        AdController::instance->PromptRateMenu(false);
        Frames(1);
        auto* dialog = engine->FindObjectOfType<NativeAndroidRateDialogListener>();
        if (!dialog) throw MissingReference("no rate dialog");
        return *dialog;
    }
};

TEST_F(RateDialog, FewerThanFiveStarsKeepTheFinalPanelAndLaterDoesNotMarkTheAppRated) {
    NativeAndroidRateDialogListener& dialog = Prompt();
    EXPECT_TRUE(Log::Contains("Rate event called"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(dialog.title->text, "Enjoying kiko");
    EXPECT_FALSE(dialog.rateButton->interactable);
    // The argument is the star's position as text, counted from 0. "2" is the third star, so stars
    // 0 to 2 turn active, and "4" in the next test is the fifth.
    dialog.starsClicked("2");
    EXPECT_EQ(dialog.index, 2);
    for (std::size_t i = 0; i < dialog.stars.size(); ++i)
        EXPECT_EQ(dialog.stars[i]->sprite, i <= 2 ? dialog.activeStar : dialog.passiveStar) << i;
    EXPECT_TRUE(dialog.rateButton->interactable);
    EXPECT_FALSE(dialog.finalPanel->ActiveSelf());
    // Removed first, so that finding a main menu afterwards proves the later button opened one.
    Destroy(GameObject::Find("MainMenu(Clone)"));
    Frames(1);
    dialog.laterBtnClicked();
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Shown("MainMenu(Clone)"));
    EXPECT_FALSE(engine->FindObjectOfType<NativeAndroidRateDialogListener>());
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
}

TEST_F(RateDialog, FiveStarsAndRateAskForTheReviewAndOpenTheStorePageWhenItFails) {
    // Written before the prompt so that the review request meets it: the request is to fail, with
    // a latency of 0.2 s.
    overlay.Write("Review/InAppReview.json", R"({"requestError": "Play Store not found", "latency": 0.2})");
    NativeAndroidRateDialogListener& dialog = Prompt();
    dialog.starsClicked("4");
    EXPECT_TRUE(dialog.finalPanel->ActiveSelf());
    dialog.rateInStoreClicked();
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    // Checked before time moves on, so the app stops asking as soon as the button is pressed,
    // whatever the review request answers.
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_EQ(Time::timeScale(), 1);
    // Long enough for the 0.2 s latency to pass and the failure to lead to the store page.
    Seconds(0.5);
    ASSERT_FALSE(Application::OpenedURLs().empty());
    EXPECT_EQ(Application::OpenedURLs().back(), Application::storeLink());
    EXPECT_TRUE(Log::Contains("In-app review request failed: Play Store not found"));
}

}  // namespace
}  // namespace kiko
