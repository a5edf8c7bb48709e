/*
 * Both calls return a shared operation at once and leave the caller to watch its done flag. Each
 * call reads the settings anew, and they decide what the operation will say and when. A launch
 * inspects the request's operation first, so it belongs after that one is done without an error.
 */
#include "platform/sdk/review/Review.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/Engine.h"

namespace kiko::review {
namespace {

ReviewSettings Settings() {
    const Asset<ReviewSettings> settings = Asset<ReviewSettings>::Load(kSettingsPath);
    return settings ? *settings : ReviewSettings{};
}

// Answers `operation` with `error` after the settings' latency.
std::shared_ptr<ReviewOperation> AnswerLater(double latency, std::string error) {
    auto operation = std::make_shared<ReviewOperation>();
    // The callback holds its own reference, so the answer has somewhere to go even if the caller
    // drops the operation.
    Engine::Current().PostAfter(latency, [operation, error = std::move(error)] {
        operation->error = error;
        operation->done = true;
    });
    return operation;
}

}  // namespace

std::shared_ptr<ReviewOperation> RequestReviewFlow() {
    const ReviewSettings settings = Settings();
    Log::Info("In-app review: requesting a review flow");
    return AnswerLater(settings.latency, settings.requestError);
}

std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewOperation& request) {
    const ReviewSettings settings = Settings();
    // A request still waiting is refused as well.
    if (!request.done || request.Failed()) {
        auto refused = std::make_shared<ReviewOperation>();
        refused->done = true;
        refused->error = "No review flow to launch";
        return refused;
    }
    Log::Info("In-app review: launching the review flow");
    return AnswerLater(settings.latency, settings.launchError);
}

KIKO_DATA_FILE(kSettingsPath, CheckRecordFile<ReviewSettings>);

}  // namespace kiko::review
