#pragma once
// A banner view of the mobile ads SDK, served by the test ad network. The game owns it; its
// callbacks run on the main thread during a frame and stop once it is destroyed. A loaded view is
// on screen unless hidden; a filled load brings OnAdLoaded, then OnAdDidRecordImpression and
// OnPaidEvent. A destroyed view stays an object: it no longer loads, shows or calls back.

#include "platform/sdk/ads/AdSlot.h"
#include "platform/sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kiko::ads {

class BannerView : private detail::AdListener {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    /// A view with its top-left corner at (`x`, `y`) points from the screen's top-left corner.
    BannerView(std::string adUnitId, AdSize size, int x, int y);
    ~BannerView() override;

    /// Requests an ad; OnAdLoaded or OnAdFailedToLoad follows in a later frame.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    /// Loaded, not hidden and not destroyed.
    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] bool IsLoaded() const { return m_slot->loaded; }
    [[nodiscard]] bool IsDestroyed() const { return m_slot->listener == nullptr; }
    /// The size on the current screen in pixels.
    [[nodiscard]] float GetWidthInPixels() const;
    [[nodiscard]] float GetHeightInPixels() const;
    [[nodiscard]] const std::string& AdUnitId() const { return m_slot->adUnitId; }
    [[nodiscard]] const AdSize& Size() const { return *m_slot->size; }
    [[nodiscard]] AdPosition Position() const { return m_slot->position; }
    [[nodiscard]] std::optional<ResponseInfo> GetResponseInfo() const { return m_slot->responseInfo; }

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError& error)> OnAdFailedToLoad;
    std::function<void()> OnAdDidRecordImpression;
    /// The player opened the banner's ad.
    std::function<void()> OnAdOpening;
    /// The player came back from the banner's ad.
    std::function<void()> OnAdClosed;
    std::function<void(const AdValue& value)> OnPaidEvent;

private:
    void OnAdEvent(detail::AdEvent event, const detail::AdEventArgs& args) override;

    std::shared_ptr<detail::AdSlot> m_slot;
};

}  // namespace kiko::ads
