/*
 * Connects a banner object to the ad backend through a shared slot. Construction fills the slot
 * and registers it, and LoadAd hands the backend a completion that turns the result into events.
 * Those come back through OnAdEvent, which picks the game's callback. The slot's listener pointer
 * doubles as the destroyed flag, so clearing it ends loading, showing and callbacks together.
 */
#include "platform/sdk/ads/BannerView.h"

#include "platform/sdk/ads/MobileAds.h"

namespace kiko::ads {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_slot(std::make_shared<detail::AdSlot>(AdFormat::Banner, std::move(adUnitId))) {
    m_slot->listener = this;
    m_slot->size = size;
    m_slot->position = position;
    MobileAds::Backend().Register(m_slot);
}

// The delegated constructor has already registered the slot when x and y are set, so a backend
// sees 0, 0 during Register.
BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y)
    : BannerView(std::move(adUnitId), size, AdPosition::Custom) {
    m_slot->x = x;
    m_slot->y = y;
}

// A pending completion can keep the slot alive longer than the view, so the pointer back to the
// view must not outlast it.
BannerView::~BannerView() { m_slot->listener = nullptr; }

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (IsDestroyed()) return;
    // The completion captures nothing and works on the slot it is given, so a pending load does
    // not keep the view alive.
    MobileAds::Backend().Load(m_slot, [](const std::shared_ptr<detail::AdSlot>& slot,
                                             const std::optional<AdError>& error) {
        AdsBackend& network = MobileAds::Backend();
        if (error) {
            detail::AdEventArgs args;
            args.error = *error;
            network.Deliver(slot, detail::AdEvent::FailedToLoad, args);
            return;
        }
        network.Deliver(slot, detail::AdEvent::Loaded);
        network.Impress(slot);
    });
}

// Only the flag changes, loaded or not: a view hidden before its load completes stays off screen
// afterwards.
void BannerView::Show() {
    if (!IsDestroyed()) m_slot->visible = true;
}

void BannerView::Hide() {
    if (!IsDestroyed()) m_slot->visible = false;
}

void BannerView::Destroy() {
    m_slot->listener = nullptr;
    m_slot->loaded = false;
    m_slot->loading = false;
    ++m_slot->loadSerial;  // a load in flight completes silently
}

bool BannerView::IsShown() const { return !IsDestroyed() && m_slot->loaded && m_slot->visible; }

// Measured again on each call, as screen-dependent sizes can change; 320 points at 320 dpi give
// 640 pixels.
float BannerView::GetWidthInPixels() const { return PointsToPixels(static_cast<float>(Size().Width())); }
float BannerView::GetHeightInPixels() const { return PointsToPixels(static_cast<float>(Size().Height())); }

void BannerView::OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) {
    // Calls a copy: a callback may destroy its own view, and with it the original.
    auto call = [](const auto& callback, const auto&... a) {
        if (const auto copy = callback) copy(a...);
    };
    switch (event) {
        case detail::AdEvent::Loaded: call(OnAdLoaded); break;
        case detail::AdEvent::FailedToLoad: call(OnAdFailedToLoad, args.error); break;
        case detail::AdEvent::Impression: call(OnAdDidRecordImpression); break;
        case detail::AdEvent::Opened: call(OnAdOpening); break;
        case detail::AdEvent::Closed: call(OnAdClosed); break;
        case detail::AdEvent::Paid: call(OnPaidEvent, args.value); break;
        // Clicked, Reward and FailedToShow have no banner callback and are dropped.
        default: break;
    }
}

}  // namespace kiko::ads
