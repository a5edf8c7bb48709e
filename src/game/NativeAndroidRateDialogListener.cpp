/*
 * Runs the star-rating dialog, from the pressed star to the way back to the main menu. Start holds
 * game time and locks the rate button; starsClicked turns a star's object name into an index,
 * repaints the row and unlocks the button. rateInStoreClicked asks for the review, records the
 * rating and then leaves through laterBtnClicked, so both exits share one path. Validate guards
 * the naming that starsClicked relies on.
 */
#include "game/NativeAndroidRateDialogListener.h"

#include "ads/AdController.h"
#include "ads/InappReviewManager.h"
#include "game/MenuManager.h"
#include "platform/device/Device.h"

#include <charconv>

namespace kiko {

void NativeAndroidRateDialogListener::Describe(TypeInfo<NativeAndroidRateDialogListener>& t) {
    t.Field("passiveStar", &NativeAndroidRateDialogListener::passiveStar);
    t.Field("activeStar", &NativeAndroidRateDialogListener::activeStar);
    t.Field("title", &NativeAndroidRateDialogListener::title);
    t.Field("stars", &NativeAndroidRateDialogListener::stars);
    t.Field("finalPanel", &NativeAndroidRateDialogListener::finalPanel);
    t.Field("rateButton", &NativeAndroidRateDialogListener::rateButton);
    t.Field("exitButton", &NativeAndroidRateDialogListener::exitButton);
    t.Field("index", &NativeAndroidRateDialogListener::index);
    t.Method("starsClicked", &NativeAndroidRateDialogListener::starsClicked);
    t.Method("rateInStoreClicked", &NativeAndroidRateDialogListener::rateInStoreClicked);
    t.Method("laterBtnClicked", &NativeAndroidRateDialogListener::laterBtnClicked);
    t.Validate(&NativeAndroidRateDialogListener::Validate);
}

void NativeAndroidRateDialogListener::Validate(const NativeAndroidRateDialogListener& dialog, ReadContext& c) {
    ReadContext::Scope field(c, "stars");
    for (std::size_t i = 0; i < dialog.stars.size(); ++i) {
        ReadContext::Scope at(c, i);
        const Image* star = dialog.stars[i].Get();
        if (!star) c.Fail("a star image");
        // The name is what a press sends to starsClicked, so it must equal the position: an object
        // named "3" at position 2 would light four stars instead of three.
        if (star->gameObject().Name() != std::to_string(i))
            c.Fail("star " + std::to_string(i) + " on an object named \"" + std::to_string(i) + "\", found \"" +
                   star->gameObject().Name() + "\"");
    }
}

void NativeAndroidRateDialogListener::Start() {
    m_timeStop.Take();
    rateButton->interactable = false;
    title->text = "Enjoying " + Application::productName();
}

void NativeAndroidRateDialogListener::starsClicked(std::string star) {
    int pressed = -1;
    const auto [end, error] = std::from_chars(star.data(), star.data() + star.size(), pressed);
    // The whole name must be a number within the row: "2x" leaves a rest, an empty name does not
    // parse, and "5" is past the end of five stars.
    if (error != std::errc{} || end != star.data() + star.size() || pressed < 0 ||
        static_cast<std::size_t>(pressed) >= stars.size()) {
        Log::Error("No star named \"" + star + "\" in " + gameObject().Path());
        return;
    }
    index = pressed;
    // Pressing "2" paints stars 0 to 2 active and the rest passive, so a lower choice also clears
    // stars lit earlier.
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i]->sprite = static_cast<int>(i) <= index ? activeStar : passiveStar;
    rateButton->interactable = true;
    if (index >= 4) finalPanel->SetActive(true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
    // Coming back from the review is not an app-open occasion.
    AdConstants::IsAdWasShowing = true;
    // Either may be missing; the rating is still recorded and the dialog still closes.
    if (AdController* controller = AdController::instance.Get())
        if (InappReviewManager* review = controller->iapInstance.Get()) review->showRateMenu();
    AdConstants::userHasRatedApp();
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    m_timeStop.Release();
    MenuManager::Instance->InstantiateMenu(MenuManager::Instance->MainMenu);
    Destroy(gameObject());
}

KIKO_COMPONENT(NativeAndroidRateDialogListener);

}  // namespace kiko
