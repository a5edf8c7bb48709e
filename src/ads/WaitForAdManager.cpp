#include "ads/WaitForAdManager.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "platform/engine/Engine.h"

namespace kiko {

void WaitForAdManager::Awake() {
    Time::SetTimeScale(0);
    StartRoutine(AdBreak());
}

Routine WaitForAdManager::AdBreak() {
    co_await WaitForSecondsRealtime(kRequestDelay);
    AdConstants::currentState = AdConstants::States::OnHalfSummaryMenu;
    if (AdController* controller = AdController::instance.Get()) controller->ChangeState();
    // Game time resumes whether or not an ad came up: a shown ad pauses the app by itself.
    co_await WaitForSecondsRealtime(kCloseDelay);
    Time::SetTimeScale(1);
    Destroy(gameObject());
}

KIKO_COMPONENT(WaitForAdManager);

}  // namespace kiko
