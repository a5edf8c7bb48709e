/*
 * Routes the ad controller's events to the features that asked for an ad. Features register their
 * steps into one table before main; OnEnable subscribes four handlers and OnDisable removes them
 * by token. A reward walks the table in enum order and pays one entry, while a cancel walks its
 * own order and runs every undo step. The no-video event undoes nothing itself, so pending flags
 * stay set until the notice is continued.
 */
#include "game/PluginCallBackTest.h"

#include "ads/AdController.h"
#include "analytics/QuonAnalysisManager.h"
#include "game/MenuManager.h"
#include "shared/GameConstants.h"

namespace kiko {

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
    // The order of the tokens is the contract with OnDisable, which unsubscribes by position.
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

std::array<RewardedFeatureSteps, PluginCallBackTest::kFeatureCount>& PluginCallBackTest::Features() {
    // A local static is built on first use, so a registration from another source file's
    // initialiser finds the table ready whatever order the files initialise in.
    static std::array<RewardedFeatureSteps, kFeatureCount> features;
    return features;
}

bool PluginCallBackTest::RegisterRewardedFeature(RewardedFeature feature, RewardedFeatureSteps steps) {
    Features().at(static_cast<std::size_t>(feature)) = steps;
    return true;
}

void PluginCallBackTest::GaveReward() {
    // If Store and SkipLevel would both take the reward, Store is paid and the return leaves
    // SkipLevel untouched.
    for (const RewardedFeatureSteps& feature : Features()) {
        if (feature.takesReward && feature.takesReward()) {
            feature.pay();
            return;
        }
    }
}

void PluginCallBackTest::OnCancleRewardMethod() {
    if (QuonAnalysisManager* analytics = QuonAnalysisManager::Instance.Get())
        analytics->AdAnalysis(AdConstants::AdsAnalysisState::ad_cancelRewarded);
    UndoPendingRewards();
}

void PluginCallBackTest::UndoPendingRewards() {
    // The gift first: its panel gives way to the reward panel before the claim's button is hidden;
    // the save-me last, as it opens a new level-complete menu.
    using F = RewardedFeature;
    // This order differs from the enum's, so a new feature must be added here as well, or a cancel
    // leaves it pending. Features without an undo step are passed over.
    for (const F feature : {F::Gift, F::Customization, F::SkipLevel, F::MultipliedClaim, F::DressUp, F::Store, F::SaveMe})
        if (const RewardedFeatureSteps& steps = Features().at(static_cast<std::size_t>(feature)); steps.undo)
            steps.undo();
}

void PluginCallBackTest::NoRewardedVideo() {
    Log::Info("No Rewards");
    MenuManager& menus = *MenuManager::Instance;
    if (!GameObject::Find(menus.NoVideoAlert + "(Clone)")) menus.InstantiateMenu(menus.NoVideoAlert);
}

void PluginCallBackTest::promptReviewDialog() {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    Log::Info("Rate event called");
    // Loaded from the resource root and not from "Menus/", so it cannot go through
    // InstantiateMenu.
    Instantiate(Resources::Load("NativeAndroidRateDialogMenu"));
}

void PluginCallBackTest::LoadScene() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex() + 1); }

KIKO_COMPONENT(PluginCallBackTest);

}  // namespace kiko
