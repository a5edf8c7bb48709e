#pragma once
// The reward router, the game's single subscriber to the ad controller's reward events. It lives
// beside the menu spawner and survives scene loads. A feature that offers a rewarded ad sets its
// own pending flag and asks for the ad, and registers once (in its own source file) what the
// router does for it: whether it takes a reward, how it is paid, how its pending state is undone.
// On a reward the router pays the first feature in priority order that takes it; on a cancel or a
// no-video continue it runs every feature's undo step in the undo order. It also opens the rate
// dialog when the controller prompts for a rating.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"

#include <array>
#include <cstddef>

namespace kiko {

/// The features that are paid by rewarded ads, in the order in which a reward is offered to them.
enum class RewardedFeature {
    SaveMe,          // continue the bridge run with one life
    MultipliedClaim, // the level-complete menu's multiplied coins
    Store,           // a store pack
    DressUp,         // dress the heroine up in the choice level
    Gift,            // the level-complete menu's gift character
    Customization,   // one ad toward a character
    SkipLevel,       // skip the current level
};

/// What the router does for one feature. Plain functions: the steps read the feature's own state.
struct RewardedFeatureSteps {
    /// The feature takes the reward now (its flag is set or its menu is open); `pay` may still
    /// find nothing to do, and no feature after it is offered the reward.
    bool (*takesReward)() = nullptr;
    void (*pay)() = nullptr;
    /// Clears the pending state and undoes what needs undoing; runs whether or not it is pending.
    void (*undo)() = nullptr;
};

class PluginCallBackTest : public Behaviour {
public:
    /// Registers `feature`'s steps (once per process, at start-up); true, for a static initialiser.
    static bool RegisterRewardedFeature(RewardedFeature feature, RewardedFeatureSteps steps);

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
    static constexpr std::size_t kFeatureCount = static_cast<std::size_t>(RewardedFeature::SkipLevel) + 1;
    /// The registered steps, by feature; the process's, filled before main.
    static std::array<RewardedFeatureSteps, kFeatureCount>& Features();

    std::array<Event<>::Token, 4> m_tokens{};
};

}  // namespace kiko

/// In the feature's source file: registers its steps with the router,
/// e.g. KIKO_REWARDED_FEATURE(Gift, {takes, pay, undo}).
#define KIKO_REWARDED_FEATURE(feature, ...)                                 \
    static const bool kikoRewardedFeature_##feature [[maybe_unused]] =      \
        ::kiko::PluginCallBackTest::RegisterRewardedFeature(::kiko::RewardedFeature::feature, __VA_ARGS__)
