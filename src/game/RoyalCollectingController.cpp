/*
 * Plays a shower of coins: CollectItem starts Collect, which copies the prefab once per coin and
 * hands each copy to its own Fly routine, so several coins can be in the air at once. Fly steers
 * its coin towards whatever Display finds and adds one to that counter on arrival. Showing the
 * input blocker is a separate call, StopIntraction; Collect hides it again when it ends.
 */
#include "game/RoyalCollectingController.h"

#include "game/AudioManager.h"
#include "game/HeaderListener.h"
#include "platform/engine/Engine.h"

namespace kiko {

void RoyalCollectingController::Describe(TypeInfo<RoyalCollectingController>& t) {
    t.Field("itemPrefab", &RoyalCollectingController::itemPrefab);
    t.Field("popPosition", &RoyalCollectingController::popPosition);
    t.Field("itemDisplayer", &RoyalCollectingController::itemDisplayer);
    t.Field("emissionRate", &RoyalCollectingController::emissionRate);
    t.Field("flightTime", &RoyalCollectingController::flightTime);
    t.Field("soundMode", &RoyalCollectingController::soundMode);
    t.Field("Stoper", &RoyalCollectingController::Stoper);
    t.Method("CollectItem", &RoyalCollectingController::CollectItem);
    t.Method("StopIntraction", &RoyalCollectingController::StopIntraction);
}

void RoyalCollectingController::CollectItem(int quantity) { StartRoutine(Collect(quantity)); }

void RoyalCollectingController::StopIntraction() {
    if (Stoper) Stoper->SetActive(true);
}

// A quantity of zero or less spawns nothing and goes straight to the header update.
Routine RoyalCollectingController::Collect(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        const Vector3 from = (popPosition ? *popPosition : transform()).Position();
        GameObject& coin = Instantiate(*itemPrefab, &transform());
        coin.transform.SetPosition(from);
        coin.SetActive(true);
        if (soundMode == SoundMode::Start_Beginning) PlayCollectingSound();
        StartRoutine(Fly(&coin, from));
        co_await WaitForSeconds(emissionRate);
    }
    if (HeaderListener* header = HeaderListener::Instance.Get()) header->UpdateHeader();
    if (Stoper) Stoper->SetActive(false);
}

Routine RoyalCollectingController::Fly(Ref<GameObject> coin, Vector3 from) {
    // With a flightTime of zero or less the loop is skipped and the coin counts as arrived at
    // once.
    for (float flown = 0; flown < flightTime;) {
        co_await NextFrame();
        // The coin may have been destroyed during the wait; it then ends without a sound and
        // without being counted.
        if (!coin) co_return;
        flown += Time::deltaTime();
        // Looked up anew each frame, so a display that moves is followed; with no display the coin
        // stays at its start.
        const RoyalItemDisplayer* display = Display();
        const Vector3 to = display ? display->transform().Position() : from;
        // The cap stops a long last frame from overshooting: with 0.6 s of flight, 0.3 s gives
        // half the way and 0.63 s gives 1, not 1.05.
        coin->transform.SetPosition(from + (to - from) * std::min(1.0f, flown / flightTime));
    }
    Destroy(coin.Get());
    if (soundMode == SoundMode::End_The_Collect) PlayCollectingSound();
    if (RoyalItemDisplayer* display = Display()) display->AddItem(1);
}

void RoyalCollectingController::PlayCollectingSound() const {
    // The audio manager plays effects only while the sound switch is on.
    AudioManager::Instance->PlaySound(AudioManager::Instance->CollecionSound);
}

RoyalItemDisplayer* RoyalCollectingController::Display() const {
    if (itemDisplayer) return itemDisplayer.Get();
    HeaderListener* header = HeaderListener::Instance.Get();
    Text* coins = header ? header->Coins.Get() : nullptr;
    return coins ? coins->gameObject().GetComponent<RoyalItemDisplayer>() : nullptr;
}

KIKO_COMPONENT(RoyalCollectingController);

}  // namespace kiko
