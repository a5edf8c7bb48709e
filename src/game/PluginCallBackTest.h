#pragma once
// The reward router, the game's single subscriber to the ad controller's reward events. It lives
// beside the menu spawner and survives scene loads. A feature that offers a rewarded ad sets its
// own pending flag and asks for the ad; on a reward this pays the pending feature of highest
// priority (save-me, the multiplied claim, the open store, the dress-up, the gift, customization,
// the level skip), on a cancel or a no-video continue it clears every pending flag and undoes
// what each feature needs undone. It also opens the rate dialog when the controller prompts for
// a rating.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

#include <array>

namespace kiko {

class PluginCallBackTest : public Behaviour {
public:
    static void Describe(TypeInfo<PluginCallBackTest>& t);

    /// Counts one toward the rate prompt and subscribes to the four events.
    void OnEnable() override;
    void OnDisable() override;

    /// A rewarded ad was watched: pays exactly one pending feature.
    void GaveReward();
    /// The player closed the ad before the reward.
    void OnCancleRewardMethod();
    /// No rewarded ad could be shown: opens the no-video notice unless one is open.
    void NoRewardedVideo();
    /// The controller's rate prompt: opens the rate dialog while rating is still wanted.
    void promptReviewDialog();
    /// Loads the next scene of the build list (a utility for scene data).
    void LoadScene();

    /// Clears every pending rewarded feature and undoes what it needs undone (the cancel's steps
    /// without the analytics report; also the no-video notice's continue).
    static void UndoPendingRewards();

private:
    std::array<Event<>::Token, 4> m_tokens{};
};

}  // namespace kiko
