#include "game/RoyalCollectingController.h"

#include "game/AudioManager.h"
#include "game/HeaderListener.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kiko {

void RoyalCollectingController::Describe(TypeInfo<RoyalCollectingController>& t) {
    t.Field("itemPrefab", &RoyalCollectingController::itemPrefab);
    t.Field("popPosition", &RoyalCollectingController::popPosition);
    t.Field("itemDisplayer", &RoyalCollectingController::itemDisplayer);
    t.Field("emissionRate", &RoyalCollectingController::emissionRate);
    t.Field("flightTime", &RoyalCollectingController::flightTime);
    t.Field("curve", &RoyalCollectingController::curve);
    t.Field("maxItems", &RoyalCollectingController::maxItems);
    t.Field("soundMode", &RoyalCollectingController::soundMode);
    t.Field("Stoper", &RoyalCollectingController::Stoper);
    t.Method("CollectItem", &RoyalCollectingController::CollectItem);
    t.Method("StopIntraction", &RoyalCollectingController::StopIntraction);
}

void RoyalCollectingController::CollectItem(int quantity) {
    if (quantity <= 0) return;
    if (RoyalItemDisplayer* display = Display()) {
        // The balance already holds the amount: the display holds it back until the coins land.
        display->Expect(quantity);
        m_expecting = display;
        m_toLand += quantity;
    }
    StartRoutine(Collect(quantity));
}

void RoyalCollectingController::OnDisable() {
    // Deactivated or destroyed, the coins in the air stop: the display counts them now.
    if (RoyalItemDisplayer* display = m_expecting.Get(); display && m_toLand > 0) display->Landed(m_toLand);
    m_toLand = 0;
}

void RoyalCollectingController::StopIntraction() {
    if (Stoper) Stoper->SetActive(true);
}

Routine RoyalCollectingController::Collect(int quantity) {
    const int coins = std::clamp(quantity, 1, std::max(1, maxItems));
    for (int i = 0; i < coins; ++i) {
        // The amount split as evenly as whole coins go, the larger shares first.
        const int share = quantity / coins + (i < quantity % coins ? 1 : 0);
        const Vector3 from = OnScreen(popPosition ? *popPosition : transform());
        GameObject& coin = Instantiate(*itemPrefab, &transform());
        coin.SetActive(true);
        // The coin's own offset from its transform to its rectangle's centre, kept in flight.
        const Vector3 offset = coin.transform.Position() - OnScreen(coin.transform);
        coin.transform.SetPosition(from + offset);
        if (soundMode == SoundMode::Start_Beginning) PlayCollectingSound();
        StartRoutine(Fly(&coin, from, offset, share, i));
        co_await WaitForSeconds(emissionRate);
    }
    if (HeaderListener* header = HeaderListener::Instance.Get()) header->UpdateHeader();
    if (Stoper) Stoper->SetActive(false);
}

Routine RoyalCollectingController::Fly(Ref<GameObject> coin, Vector3 from, Vector3 offset, int share, int index) {
    // Each coin bows between 0.5 and 1.5 times `curve`, in a fixed pattern.
    const float bow = curve * (0.5f + static_cast<float>((index * 7) % 10) / 9.0f);
    for (float flown = 0; flown < flightTime;) {
        co_await NextFrame();
        if (!coin) co_return;
        flown += Time::deltaTime();
        const RoyalItemDisplayer* display = Display();
        const Vector3 to = display ? OnScreen(display->transform()) : from;
        // A quadratic curve through a point beside the middle of the way, eased out.
        const float t = 1 - std::pow(1 - std::min(1.0f, flown / flightTime), 2.0f);
        const Vector3 way = to - from;
        const Vector3 bend = (from + to) * 0.5f + Vector3(way.y, -way.x, 0) * bow;
        coin->transform.SetPosition((1 - t) * (1 - t) * from + 2 * (1 - t) * t * bend + t * t * to + offset);
    }
    Destroy(coin.Get());
    if (soundMode == SoundMode::End_The_Collect) PlayCollectingSound();
    if (RoyalItemDisplayer* display = m_expecting.Get(); display && m_toLand > 0) {
        const int landed = std::min(share, m_toLand);
        m_toLand -= landed;
        display->AddItem(landed);
    }
}

Vector3 RoyalCollectingController::OnScreen(const Transform& place) {
    if (const auto* rect = place.Owner().GetComponent<RectTransform>()) {
        const Vector2 centre = rect->WorldRect().center();
        return {centre.x, centre.y, place.Position().z};
    }
    return place.Position();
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
