/*
 * Runs the rate prompt as a routine that polls once a frame through two stages, request then
 * launch; a failure at either stage logs a warning and falls back to the store link.
 */
#include "ads/InappReviewManager.h"

#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/sdk/review/Review.h"

namespace kiko {

void InappReviewManager::showRateMenu() { StartRoutine(requireRate()); }

Routine InappReviewManager::requireRate() {
    co_await WaitForSecondsRealtime(0.1);
    const std::shared_ptr<review::ReviewOperation> request = review::RequestReviewFlow();
    while (!request->done) co_await NextFrame();
    if (request->Failed()) {
        Log::Warning("In-app review request failed: " + request->error);
        OpenStorePage();
        co_return;
    }
    // The launch takes the finished request as its input, so it has to follow the first wait and
    // the failure check.
    const std::shared_ptr<review::ReviewOperation> launch = review::LaunchReviewFlow(*request);
    while (!launch->done) co_await NextFrame();
    if (launch->Failed()) {
        Log::Warning("In-app review launch failed: " + launch->error);
        OpenStorePage();
    }
}

void InappReviewManager::OpenStorePage() { Application::OpenURL(Application::storeLink()); }

KIKO_COMPONENT(InappReviewManager);

}  // namespace kiko
