#include "ads/WaitForAdManager.h"

#include "ads/AdConstants.h"
#include "ads/AdController.h"
#include "platform/engine/Engine.h"

namespace kiko {

void WaitForAdManager::Awake() {
    m_timeStop.Take();
    StartRoutine(AdBreak());
}

void WaitForAdManager::OnDestroy() { m_timeStop.Release(); }

Routine WaitForAdManager::AdBreak() {
    co_await WaitForSecondsRealtime(kRequestDelay);
    AdConstants::currentState = AdConstants::States::OnHalfSummaryMenu;
    if (AdController* controller = AdController::instance.Get()) controller->ChangeState();
    // Game time resumes whether or not an ad came up: a shown ad pauses the app by itself.
    co_await WaitForSecondsRealtime(kCloseDelay);
    m_timeStop.Release();
    Destroy(gameObject());
}

KIKO_COMPONENT(WaitForAdManager);

}  // namespace kiko
