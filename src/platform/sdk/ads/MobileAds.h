#pragma once
// The mobile ads SDK's global calls (MobileAds) and the backend behind the SDK's face: MobileAds
// and the ad objects (FullScreenAds.h, BannerView.h) reach the running engine's backend and
// nothing else. The test ad network (TestAdNetwork.h) is the backend made unless the app chose
// another before its engine started.

#include "platform/engine/Engine.h"
#include "platform/sdk/ads/AdNetworkControls.h"
#include "platform/sdk/ads/AdSlot.h"
#include "platform/sdk/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>

namespace kiko::ads {

/// What serves the ad objects. Every callback it gives reaches game code on the main thread
/// during a frame, never inside the call that asked.
class AdsBackend {
public:
    AdsBackend() = default;
    AdsBackend(const AdsBackend&) = delete;
    AdsBackend& operator=(const AdsBackend&) = delete;
    virtual ~AdsBackend() = default;

    /// Starts the adapters; `onComplete` gets their states (or never runs, if they never start).
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void SetRequestConfiguration(RequestConfiguration configuration) = 0;
    [[nodiscard]] virtual const RequestConfiguration& GetRequestConfiguration() const = 0;

    // ---- For the ad objects
    /// A new ad object's slot.
    virtual void Register(const std::shared_ptr<detail::AdSlot>& slot) = 0;
    using LoadDone = std::function<void(const std::shared_ptr<detail::AdSlot>&, const std::optional<AdError>&)>;
    /// Loads `slot`'s unit; `done` gets the error of a failed load (nothing when it filled) in a
    /// later frame, unless the slot is gone or loads again meanwhile.
    virtual void Load(const std::shared_ptr<detail::AdSlot>& slot, LoadDone done) = 0;
    /// Shows a full-screen ad's slot; clears its loaded flag.
    virtual void Show(const std::shared_ptr<detail::AdSlot>& slot) = 0;
    /// Delivers a banner view's impression and paid event (after a filled load).
    virtual void Impress(const std::shared_ptr<detail::AdSlot>& slot) = 0;
    /// Calls the slot's ad object on the game's side, when it is still there.
    virtual void Deliver(const std::shared_ptr<detail::AdSlot>& slot, detail::AdEvent event,
                         const detail::AdEventArgs& args = {}) = 0;

    /// The controls tests have over what is served; none for a backend that serves real ads.
    [[nodiscard]] virtual AdNetworkControls* TestControls() { return nullptr; }
};

/// The SDK's global calls, served by the running engine's backend.
struct MobileAds {
    /// Makes an engine's backend; it belongs to the engine (an engine service, say).
    using BackendFactory = AdsBackend& (*)(Engine& engine);

    /// The backend of engines whose backend is not made yet; the test ad network by default.
    static void UseBackend(BackendFactory factory);
    /// The running engine's backend (or `engine`'s), made on first use.
    [[nodiscard]] static AdsBackend& Backend();
    [[nodiscard]] static AdsBackend& Backend(Engine& engine);
    /// The running engine's test controls (or `engine`'s); none when its backend serves real ads.
    [[nodiscard]] static AdNetworkControls* TestControls() { return Backend().TestControls(); }
    [[nodiscard]] static AdNetworkControls* TestControls(Engine& engine) { return Backend(engine).TestControls(); }

    static void Initialize(std::function<void(const InitializationStatus&)> onComplete) {
        Backend().Initialize(std::move(onComplete));
    }
    static void SetRequestConfiguration(RequestConfiguration configuration) {
        Backend().SetRequestConfiguration(std::move(configuration));
    }
    [[nodiscard]] static const RequestConfiguration& GetRequestConfiguration() {
        return Backend().GetRequestConfiguration();
    }
};

}  // namespace kiko::ads
