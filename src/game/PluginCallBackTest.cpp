#include "game/PluginCallBackTest.h"

#include "ads/AdController.h"
#include "analytics/QuonAnalysisManager.h"
#include "economy/StoreHandler.h"
#include "game/CharactercutsomizationManager.h"
#include "game/GamePlayManager.h"
#include "game/LevelCompleteManager.h"
#include "game/MenuManager.h"
#include "game/PauseListener.h"
#include "game/SaveMeMenuManager.h"
#include "levels/Level17.h"
#include "levels/Level7.h"
#include "shared/GameConstants.h"

namespace kiko {
namespace {

void DestroyIfPresent(std::string_view name) {
    if (GameObject* object = GameObject::Find(name)) Destroy(object);
}

void OpenMenu(std::string MenuManager::*menu) {
    MenuManager& menus = *MenuManager::Instance;
    menus.InstantiateMenu(menus.*menu);
}

}  // namespace

void PluginCallBackTest::Describe(TypeInfo<PluginCallBackTest>& t) {
    t.Method("GaveReward", &PluginCallBackTest::GaveReward);
    t.Method("OnCancleRewardMethod", &PluginCallBackTest::OnCancleRewardMethod);
    t.Method("NoRewardedVideo", &PluginCallBackTest::NoRewardedVideo);
    t.Method("promptReviewDialog", &PluginCallBackTest::promptReviewDialog);
    t.Method("LoadScene", &PluginCallBackTest::LoadScene);
}

void PluginCallBackTest::OnEnable() {
    GameConstants::SetRated();
    // The router can be destroyed while an event is raised: each handler holds a handle.
    const Ref<PluginCallBackTest> self = this;
    const auto bind = [self](void (PluginCallBackTest::*handler)()) {
        return [self, handler] {
            if (PluginCallBackTest* router = self.Get()) (router->*handler)();
        };
    };
    m_tokens = {AdController::gaveRewardMethod.Subscribe(bind(&PluginCallBackTest::GaveReward)),
                AdController::noRewardedVideoMethod.Subscribe(bind(&PluginCallBackTest::NoRewardedVideo)),
                AdController::cancelRewardedAdMethod.Subscribe(bind(&PluginCallBackTest::OnCancleRewardMethod)),
                AdController::reviewDialogMethod.Subscribe(bind(&PluginCallBackTest::promptReviewDialog))};
}

void PluginCallBackTest::OnDisable() {
    AdController::gaveRewardMethod.Unsubscribe(m_tokens[0]);
    AdController::noRewardedVideoMethod.Unsubscribe(m_tokens[1]);
    AdController::cancelRewardedAdMethod.Unsubscribe(m_tokens[2]);
    AdController::reviewDialogMethod.Unsubscribe(m_tokens[3]);
    m_tokens = {};
}

void PluginCallBackTest::GaveReward() {
    using Store = StoreHandler::State;
    CharactercutsomizationManager* customization = CharactercutsomizationManager::Instance.Get();
    LevelCompleteManager* levelComplete = LevelCompleteManager::Instancce.Get();

    if (SaveMeMenuManager::_SaveMe) {
        SaveMeMenuManager::_SaveMe = false;
        DestroyIfPresent("LevelComplete(Clone)");
        DestroyIfPresent("SaveMeMenu(Clone)");
        if (Level7* bridge = Level7::Instance.Get()) {
            // The run goes on with one life, and a later loss of it offers save-me again.
            bridge->lives = 1;
            GamePlayManager::Instance->UpdateLives(bridge->lives);
            bridge->StartAllHurdles();
        }
    } else if (LevelCompleteManager::LevelCompleted) {
        // The flag stays set until the menu closes, so the coin display keeps its own count.
        GameConstants::SetCoins(LevelCompleteManager::Multiplier * 10);
        if (RoyalCollectingController* coins = LevelCompleteManager::CoinManagerFinal.Get())
            coins->CollectItem(LevelCompleteManager::Multiplier * 10);
    } else if (StoreHandler* store = StoreHandler::Instance.Get()) {
        RoyalCollectingController* coins = StoreHandler::RC.Get();
        if (!coins || StoreHandler::currentAdState == Store::None) return;
        switch (StoreHandler::currentAdState) {
            case Store::Coin100:
                coins->StopIntraction();
                GameConstants::SetCoins(25);
                coins->CollectItem(25);
                break;
            case Store::RemoveAds: store->RemoveAdsCallBack(); break;
            case Store::Coin1000: store->Coin1000CallBack(); break;
            case Store::Coin500: store->Coin500CallBack(); break;
            case Store::None: break;
        }
        StoreHandler::currentAdState = Store::None;
    } else if (Level17::DressedUp) {
        if (Level17* date = Level17::Instance.Get()) {
            Level17::DressedUp = false;
            date->DressedUpCallBack();
        }
    } else if (LevelCompleteManager::GiftClaimed) {
        LevelCompleteManager::GiftClaimed = false;
        if (levelComplete) levelComplete->GiftClaimCallBack();
    } else if (customization) {
        if (customization->CustomizationRewardedAds) customization->RewardedCallBack();
    } else if (PauseListener::SkipLevel) {
        PauseListener::SkipLevel = false;
        // The reload closes the pause menu, which releases its stop of game time.
        const int next = GameConstants::GetLevel() + 1;
        if (next > GameConstants::GetMaxLevelPlayed()) GameConstants::SetMaxLevelPlayed(next);
        GameConstants::SetLevels(next);
        SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
    }
}

void PluginCallBackTest::OnCancleRewardMethod() {
    if (QuonAnalysisManager* analytics = QuonAnalysisManager::Instance.Get())
        analytics->AdAnalysis(AdConstants::AdsAnalysisState::ad_cancelRewarded);
    UndoPendingRewards();
}

void PluginCallBackTest::UndoPendingRewards() {
    LevelCompleteManager* levelComplete = LevelCompleteManager::Instancce.Get();
    if (LevelCompleteManager::GiftClaimed) {
        LevelCompleteManager::GiftClaimed = false;
        if (levelComplete) levelComplete->NothanksListener();  // the reward panel replaces the gift
    }
    if (CharactercutsomizationManager* customization = CharactercutsomizationManager::Instance.Get())
        customization->CustomizationRewardedAds = false;
    PauseListener::SkipLevel = false;
    if (LevelCompleteManager::LevelCompleted) {
        LevelCompleteManager::LevelCompleted = false;
        if (levelComplete) levelComplete->ClaimButton->gameObject().SetActive(false);
    }
    Level17::DressedUp = false;  // the panel stays up: the player can choose again
    if (StoreHandler::Instance) StoreHandler::currentAdState = StoreHandler::State::None;
    if (SaveMeMenuManager::_SaveMe) {
        SaveMeMenuManager::_SaveMe = false;
        GameConstants::LevelWin = false;
        OpenMenu(&MenuManager::LevelComplete);  // the bridge run ends as failed
    }
}

void PluginCallBackTest::NoRewardedVideo() {
    Log::Info("No Rewards");
    if (!GameObject::Find(MenuManager::Instance->NoVideoAlert + "(Clone)")) OpenMenu(&MenuManager::NoVideoAlert);
}

void PluginCallBackTest::promptReviewDialog() {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    Log::Info("Rate event called");
    Instantiate(Resources::Load("NativeAndroidRateDialogMenu"));
}

void PluginCallBackTest::LoadScene() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1); }

KIKO_COMPONENT(PluginCallBackTest);

}  // namespace kiko
