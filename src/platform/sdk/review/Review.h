#pragma once
// The in-app review stand-in: the store's "rate this app" sheet behind the face of a review
// package. A flow is requested, then launched with what the request returned; each answers once,
// on the main thread, after a short real-time wait (Engine::PostAfter), with success or an error.
// Which answer comes is read from the settings file Review/InAppReview.json:
//
//   { "requestError": "", "launchError": "", "latency": 0.3 }
//
// An empty error means success. Every key is optional; a missing file means success for both.

#include "platform/engine/SceneReader.h"

#include <memory>
#include <string>

namespace kiko::review {

/// The behaviour of the stand-in, read from its settings file.
struct ReviewSettings {
    /// The request's error message ("" : the request succeeds).
    std::string requestError;
    /// The launch's error message ("" : the sheet is shown and closed by the player).
    std::string launchError;
    /// Real seconds before each answer.
    double latency = 0.3;

    static void Describe(TypeInfo<ReviewSettings>& t) {
        t.Field("requestError", &ReviewSettings::requestError);
        t.Field("launchError", &ReviewSettings::launchError);
        t.Field("latency", &ReviewSettings::latency);
    }
};

/// A pending request or launch: done once answered, with the error when it failed.
struct ReviewOperation {
    bool done = false;
    std::string error;

    [[nodiscard]] bool Failed() const { return done && !error.empty(); }
};

inline constexpr const char* kSettingsPath = "Review/InAppReview";

/// Asks the store for a review flow.
[[nodiscard]] std::shared_ptr<ReviewOperation> RequestReviewFlow();
/// Shows the review sheet of a flow that `request` obtained; fails at once when it did not.
[[nodiscard]] std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewOperation& request);

}  // namespace kiko::review
