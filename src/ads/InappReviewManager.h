#pragma once
// The in-app review request behind the rate dialog: asks the review package for a flow and
// launches it; when either fails, the product's store page opens instead. It lives on the ad
// controller's object, which outlives the dialog and every scene load.

#include "platform/engine/Behaviour.h"

namespace kiko {


class InappReviewManager : public Behaviour {
public:
    static void Describe(TypeInfo<InappReviewManager>& t) {
        t.Method("showRateMenu", &InappReviewManager::showRateMenu);
    }

    /// Starts the review request.
    void showRateMenu();
    /// After 0.1 s of real time: request a flow, launch it; the store page on either error.
    Routine requireRate();

private:
    static void OpenStorePage();
};

}  // namespace kiko
