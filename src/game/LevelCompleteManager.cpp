#include "game/LevelCompleteManager.h"

#include "ads/AdController.h"
#include "analytics/QuonAnalysisManager.h"
#include "game/AudioManager.h"
#include "game/CharactercutsomizationManager.h"
#include "game/MenuManager.h"
#include "game/PluginCallBackTest.h"
#include "shared/GameConstants.h"
#include "shared/LevelCatalogue.h"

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

// The level's outcome as the catalogue says it is read: a level that cannot be lost is won; the
// choice level carries its outcome in its Win, every other level that can be lost in LevelWin. A
// level of an earlier visit is destroyed and reads as absent.
bool Won(const LevelRecord* record) {
    if (!record || record->outcome == LevelRecord::Outcome::Won) return true;
    if (LevelCompleteManager::choiceWon)
        if (const std::optional<bool> choice = LevelCompleteManager::choiceWon()) return *choice;
    return GameConstants::LevelWin;
}

bool IsWinOrLose(const LevelRecord* record) { return record && record->outcome == LevelRecord::Outcome::WinOrLose; }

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

int LevelCompleteManager::LevelCount() { return LevelCatalogue::Count(); }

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
    QuonAnalysisManager& analytics = *QuonAnalysisManager::Instance;
    const LevelRecord* record = LevelCatalogue::At(level);
    const bool won = Won(record);
    m_reward = won ? 10 : 5;
    GameConstants::SetCoins(m_reward);
    RewardText->text = won ? "x 10" : "x 5";
    analytics.SendLevelAnalytics(won ? LevelState::win : LevelState::fail);
    analytics.SendLevelAnalytics(LevelState::completed);
    if (IsWinOrLose(record)) GameConstants::Gameplayed();

    // The header opens before the coins fly, so that it counts them up from the old balance.
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->Header);
    if (level % 3 != 0) {
        StartRoutine(Timer());
        GiftSystem->SetActive(false);
        Dialoge->SetActive(true);
        CoinManager1->CollectItem(m_reward);
    } else if (LowestLockedCharacter()) {
        GiftSystem->SetActive(true);
        Dialoge->SetActive(false);
    } else {
        NothanksListener();
    }
    CoinManagerFinal = CoinManager2;
    AudioManager::Instance->PlaySound(won ? AudioManager::Instance->Victory : AudioManager::Instance->Failure);
    Invoke("ShowLevelCompleteAd", 0);

    // The stored level stays the one just played, so that Restart replays it. After the last
    // level won the journey is complete: its button takes Next's place and starts it over.
    const int count = LevelCount();
    const bool journeyComplete = won && level == count - 1;
    if (journeyComplete || IsWinOrLose(record)) {
        NextButton->SetActive(!journeyComplete);
        Level9Complete->SetActive(journeyComplete);
    }
    // The furthest level stays a level of the journey: the last one unlocks nothing further.
    const int furthest = GameConstants::GetMaxLevelPlayed();
    if (level == furthest && furthest + 1 < count && won) GameConstants::SetMaxLevelPlayed(furthest + 1);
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
        // At "X 0" the claim would pay nothing: it goes as the count reaches 0.
        if (time == 0) break;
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
    CoinManager1->CollectItem(m_reward);
}

void LevelCompleteManager::NextClickListener() {
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    if (GameConstants::GetMaxLevelPlayed() < LevelCount()) {
        // After the last level the journey goes on at the first.
        if (RewardText->text == "x 10") GameConstants::SetLevels((GameConstants::GetLevel() + 1) % LevelCount());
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
    AudioManager::Instance->PlaySound(AudioManager::Instance->ButtonSound);
    GameConstants::SetMaxLevelPlayed(0);
    GameConstants::SetLevels(0);
    SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

KIKO_COMPONENT(LevelCompleteManager);

// The multiplied claim: the flag stays set until the menu closes, so the coin display keeps its
// own count. Unwatched, the claim button goes.
KIKO_REWARDED_FEATURE(MultipliedClaim, {[] { return LevelCompleteManager::LevelCompleted; },
                                        [] {
                                            const int coins = LevelCompleteManager::Multiplier * 10;
                                            GameConstants::SetCoins(coins);
                                            if (RoyalCollectingController* display = LevelCompleteManager::CoinManagerFinal.Get())
                                                display->CollectItem(coins);
                                        },
                                        [] {
                                            if (!LevelCompleteManager::LevelCompleted) return;
                                            LevelCompleteManager::LevelCompleted = false;
                                            if (LevelCompleteManager* menu = LevelCompleteManager::Instancce.Get())
                                                menu->ClaimButton->gameObject().SetActive(false);
                                        }});

// The gift: unwatched, the reward panel replaces it.
KIKO_REWARDED_FEATURE(Gift, {[] { return LevelCompleteManager::GiftClaimed; },
                             [] {
                                 LevelCompleteManager::GiftClaimed = false;
                                 if (LevelCompleteManager* menu = LevelCompleteManager::Instancce.Get())
                                     menu->GiftClaimCallBack();
                             },
                             [] {
                                 if (!LevelCompleteManager::GiftClaimed) return;
                                 LevelCompleteManager::GiftClaimed = false;
                                 if (LevelCompleteManager* menu = LevelCompleteManager::Instancce.Get())
                                     menu->NothanksListener();
                             }});

}  // namespace kiko
