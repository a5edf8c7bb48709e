#include "game/LevelCompleteManager.h"

#include "ads/AdController.h"
#include "analytics/QuonAnalysisManager.h"
#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/GameConstants.h"
#include "game/GamePlayManager.h"
#include "game/MenuManager.h"
#include "levels/Level15.h"
#include "levels/Level7.h"

#include <optional>

namespace kiko {
namespace {

constexpr int kCharacters = 11;

// The lowest character id that is still locked, if any.
std::optional<int> LowestLockedCharacter() {
    for (int id = 0; id < kCharacters; ++id)
        if (CharactercutsomizationManager::IsPlayerUnlock(id) == 0) return id;
    return std::nullopt;
}

bool IsWinOrLose(int level) { return level == 9 || level == 14 || level == 17; }

// Whether the level just played was won. The fights carry their outcome in LevelWin, the choice
// level (index 14) in its Win; the bridge run is lost unless it set LevelWin, and every other
// level has no way to lose. A level of an earlier visit is destroyed and reads as absent.
bool Won(int level) {
    if (level == 9 || level == 17) return GameConstants::LevelWin;
    if (level == 14) return Level15::Instance && Level15::Instance->Win;
    return !Level7::Instance || GameConstants::LevelWin;
}

void AskForAd(AdConstants::States state) {
    AdConstants::currentState = state;
    AdController::instance->ChangeState();
}

}  // namespace

void LevelCompleteManager::Describe(TypeInfo<LevelCompleteManager>& t) {
    t.Field("RewardText", &LevelCompleteManager::RewardText);
    t.Field("TimerTxt", &LevelCompleteManager::TimerTxt);
    t.Field("Header", &LevelCompleteManager::Header);
    t.Field("ClaimButton", &LevelCompleteManager::ClaimButton);
    t.Field("TimerImage", &LevelCompleteManager::TimerImage);
    t.Field("CoinManager1", &LevelCompleteManager::CoinManager1);
    t.Field("CoinManager2", &LevelCompleteManager::CoinManager2);
    t.Field("NextButton", &LevelCompleteManager::NextButton);
    t.Field("Level9Complete", &LevelCompleteManager::Level9Complete);
    t.Field("time", &LevelCompleteManager::time);
    t.Field("isClaimed", &LevelCompleteManager::isClaimed);
    t.Field("GiftSystem", &LevelCompleteManager::GiftSystem);
    t.Field("Skins", &LevelCompleteManager::Skins);
    t.Field("Gift", &LevelCompleteManager::Gift);
    t.Field("Dialoge", &LevelCompleteManager::Dialoge);
    t.Field("GiftAdImage", &LevelCompleteManager::GiftAdImage);
    t.Field("NothanksButton", &LevelCompleteManager::NothanksButton);
    t.Field("rays", &LevelCompleteManager::rays);
    t.Method("ShowLevelCompleteAd", &LevelCompleteManager::ShowLevelCompleteAd);
    t.Method("ClaimClickListener", &LevelCompleteManager::ClaimClickListener);
    t.Method("GiftClaimCallBack", &LevelCompleteManager::GiftClaimCallBack);
    t.Method("NothanksListener", &LevelCompleteManager::NothanksListener);
    t.Method("LevelCompleteClaim", &LevelCompleteManager::LevelCompleteClaim);
    t.Method("NextClickListener", &LevelCompleteManager::NextClickListener);
    t.Method("RestartClickListener", &LevelCompleteManager::RestartClickListener);
    t.Method("Home", &LevelCompleteManager::Home);
    t.Method("Level9Completed", &LevelCompleteManager::Level9Completed);
}

int LevelCompleteManager::LevelCount() {
    return static_cast<int>(GamePlayManager::Instance->LevelStartPoints.size());
}

void LevelCompleteManager::OnEnable() {
    TimerImage->SetFillAmount(1);
    QuonAnalysisManager::Instance->SendPromotionalEvent();
    Instancce = this;
    AdController::instance->showNativeBannerAd();

    const int level = GameConstants::GetLevel();
    if (level == 0) {
        // The first gift is free and cannot be declined.
        GiftAdImage->SetActive(false);
        NothanksButton->SetActive(false);
    } else {
        NothanksButton->SetActive(true);
    }
    if (level % 3 != 0) {
        StartRoutine(Timer());
        GiftSystem->SetActive(false);
        Dialoge->SetActive(true);
        CoinManager1->CollectItem(10);
    } else if (LowestLockedCharacter()) {
        GiftSystem->SetActive(true);
        Dialoge->SetActive(false);
    } else {
        NothanksListener();
    }
    CoinManagerFinal = CoinManager2;
    AudioManager::Instance->PlaySound(AudioManager::Instance->Victory);
    Invoke("ShowLevelCompleteAd", 0);

    QuonAnalysisManager& analytics = *QuonAnalysisManager::Instance;
    const bool won = Won(level);
    GameConstants::SetCoins(won ? 10 : 5);
    RewardText->text = won ? "x 10" : "x 5";
    analytics.SendLevelAnalytics(won ? LevelState::win : LevelState::fail);
    analytics.SendLevelAnalytics(LevelState::completed);
    if (IsWinOrLose(level)) GameConstants::Gameplayed();

    const int count = LevelCount();
    const bool last = level == count - 1;
    if (last) GameConstants::SetLevels(1);
    if (last || IsWinOrLose(level)) {
        NextButton->SetActive(true);
        Level9Complete->SetActive(false);
    }
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Header);
    const int furthest = GameConstants::GetMaxLevelPlayed();
    if (GameConstants::GetLevel() == furthest && furthest < count && won)
        GameConstants::SetMaxLevelPlayed(furthest + 1);
    Header->text = RewardText->text == "x 10" ? "ACTIVITY COMPLETED" : "ACTIVITY FAILED";
}

void LevelCompleteManager::OnDestroy() {
    LevelCompleted = false;
    if (AdController* ads = AdController::instance.Get()) ads->hideNativeBannerAd();
}

void LevelCompleteManager::ShowLevelCompleteAd() { AskForAd(AdConstants::States::OnGameOver); }

Routine LevelCompleteManager::Timer() {
    while (!isClaimed && time > 0) {
        --time;
        TimerTxt->text = "X " + std::to_string(time);
        TimerImage->SetFillAmount(TimerImage->fillAmount() - 0.1f);
        // Real seconds, but none pass while game time is stopped: a dialog over the menu (a cross
        // promotion) holds the count.
        co_await WaitForSecondsUnscaled(1);
    }
    if (!isClaimed) ClaimButton->gameObject().SetActive(false);
}

void LevelCompleteManager::LevelCompleteClaim() {
    isClaimed = true;
    ClaimButton->interactable = false;
    LevelCompleted = true;
    Multiplier = time;
    AskForAd(AdConstants::States::OnRewarded);
}

void LevelCompleteManager::ClaimClickListener() {
    if (GameConstants::GetLevel() == 0) {
        GiftClaimCallBack();
        return;
    }
    GiftClaimed = true;
    AskForAd(AdConstants::States::OnRewarded);
}

void LevelCompleteManager::GiftClaimCallBack() {
    if (const std::optional<int> id = LowestLockedCharacter()) {
        Skins.at(static_cast<std::size_t>(*id))->SetActive(true);
        Gift->SetActive(false);
        rays->SetActive(true);
        if (Transform* parent = Gift->transform.Parent())
            if (auto* image = parent->Owner().GetComponent<Image>()) image->SetEnabled(false);
        CharactercutsomizationManager::UnlockPlayer(*id);
        CharactercutsomizationManager::SetSelectedPlayer(*id);
        NothanksButton->SetActive(false);
    }
    Invoke("NothanksListener", 5);
}

void LevelCompleteManager::NothanksListener() {
    GiftSystem->SetActive(false);
    Dialoge->SetActive(true);
    StartRoutine(Timer());
    CoinManager1->CollectItem(10);
}

void LevelCompleteManager::NextClickListener() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    if (GameConstants::GetMaxLevelPlayed() < LevelCount()) {
        if (RewardText->text == "x 10") GameConstants::SetLevels(GameConstants::GetLevel() + 1);
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
    } else {
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex() - 1);
    }
}

void LevelCompleteManager::RestartClickListener() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

void LevelCompleteManager::Home() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    SceneManager::LoadScene(1);
}

void LevelCompleteManager::Level9Completed() {
    GameConstants::SetMaxLevelPlayed(0);
    SceneManager::LoadScene(1);
}

KIKO_COMPONENT(LevelCompleteManager);

}  // namespace kiko
