#pragma once
// The test ad network: a backend behind the mobile ads SDK's face (MobileAds.h), the one made
// unless the app chose another, with the controls tests have over it (AdNetworkControls.h). It serves ads by a behaviour read from the settings file
// Ads/TestAdNetwork.json and changed at run time by the driver or the player:
//
//   {
//     "initLatency": 0.5, "initNeverCompletes": false,
//     "adapters": [ { "name": "TestNetworkAdapter", "state": "Ready", "description": "", "latency": 0.1 } ],
//     "defaults": { "fill": true, "errorMessage": "No fill.", "latency": 1.0, "valueMicros": 2000,
//                   "currencyCode": "USD", "precision": "Estimated", "adapter": "TestNetworkAdapter",
//                   "rewardType": "coins", "rewardAmount": 1 },
//     "show": { "outcome": "watch", "onScreenSeconds": 5, "rewardAfterClose": false,
//               "clickThrough": false, "neverCloses": false, "rewardDelay": 0 },
//     "units": [ { "adUnitId": "unit-1", "fill": false, "errorMessage": "Timeout" } ]
//   }
//
// Every key is optional; a unit's omitted keys take the "defaults". While the device reports no
// network, or the network has no connection (SetConnected: the internet cannot be reached), every
// load fails with "Network Error". Bad data is logged as one
// error line naming the file and the place, and the built-in behaviour is used instead.
//
// Timing: all waits are in the engine's real time (Engine::PostAfter, at the start of each
// frame), so callbacks arrive on the main thread during a frame, never inside the
// call that asked, one frame after it at the earliest. Per ad object they keep the order of a
// real SDK: loaded or failed to load; then opened or failed to show; the earned reward before
// closed (unless the show is set to deliver it after).
//
// A full-screen show, by the plan of the next show (ShowPlan):
//   next frame: failed to show (not loaded, another ad on screen, or outcome fail), or
//               opened → app paused → impression → paid event;
//   with clickThrough, a third of the way: clicked → app paused (the store); two thirds of the
//               way: app resumed (back from the store);
//   at onScreenSeconds (never, with neverCloses): the earned reward (rewarded kinds, outcome
//               watch) → app resumed → closed.
// When the app is resumed from outside while an ad is on screen (the player switched away and
// came back), the ad closes in the next frame, unrewarded, without a second resume.
//
// The player at a window acts on the ad on screen too (each in the next frame): Close ends it
// early (unrewarded, app resumed, closed); "Visit advertiser" is a click-through that keeps the
// app paused for the store until the player comes back. An ad whose time runs out while the
// player is at the store ends when they come back.

#include "platform/engine/Engine.h"
#include "platform/sdk/ads/AdNetworkControls.h"
#include "platform/sdk/ads/AdSlot.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/MobileAds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiko::ads {

struct AdapterSetting {
    std::string name;
    AdapterState state = AdapterState::Ready;
    std::string description;
    double latency = 0;

    static void Describe(TypeInfo<AdapterSetting>& t);
};

/// The settings file's record.
struct TestAdNetworkSettings {
    /// Real seconds from Initialize to its completion.
    double initLatency = 0.5;
    bool initNeverCompletes = false;
    std::vector<AdapterSetting> adapters{AdapterSetting{"TestNetworkAdapter", AdapterState::Ready, "", 0}};
    AdUnitBehaviour defaults;
    ShowPlan show;
    /// Per-unit overrides; omitted keys take `defaults`.
    std::vector<AdUnitBehaviour> units;

    static void Describe(TypeInfo<TestAdNetworkSettings>& t);
};

class TestAdNetwork : public EngineService, public AdsBackend, public AdNetworkControls {
public:
    /// The settings file's asset path.
    static constexpr const char* kSettingsPath = "Ads/TestAdNetwork";

    explicit TestAdNetwork(Engine& engine);
    /// The player switching away and back: an ad still on screen when they return closes, unwatched.
    void OnPauseReason(PauseReason reason, bool held) override;

    /// The running engine's network.
    [[nodiscard]] static TestAdNetwork& Current() { return Engine::Current().Service<TestAdNetwork>(); }

    // ---- The backend (reached through MobileAds and the ad objects)
    /// Starts the adapters; `onComplete` gets their states after the settings' init latency,
    /// or never when initialisation is set never to complete. Each call completes on its own.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void SetRequestConfiguration(RequestConfiguration configuration) override;
    [[nodiscard]] const RequestConfiguration& GetRequestConfiguration() const override { return m_requestConfiguration; }
    void Register(const std::shared_ptr<detail::AdSlot>& slot) override;
    void Load(const std::shared_ptr<detail::AdSlot>& slot, LoadDone done) override;
    void Show(const std::shared_ptr<detail::AdSlot>& slot) override;
    void Impress(const std::shared_ptr<detail::AdSlot>& slot) override;
    void Deliver(const std::shared_ptr<detail::AdSlot>& slot, detail::AdEvent event,
                 const detail::AdEventArgs& args = {}) override;
    [[nodiscard]] AdNetworkControls* TestControls() override { return this; }
    [[nodiscard]] bool IsInitialized() const override { return m_initialized; }

    // ---- Behaviour, for the driver and the player
    [[nodiscard]] const TestAdNetworkSettings& Settings() const { return m_settings; }
    /// The behaviour `adUnitId` is served with.
    [[nodiscard]] AdUnitBehaviour Unit(const std::string& adUnitId) const override;
    void SetUnitFill(const std::string& adUnitId, bool fill, std::string message = {}) override;
    void SetUnitLatency(const std::string& adUnitId, double seconds) override;
    ShowPlan& NextShow() override;
    void SetNextShowOutcome(ShowOutcome outcome) override { NextShow().outcome = outcome; }
    void SetInitNeverCompletes(bool never) override { m_settings.initNeverCompletes = never; }
    /// A load completing without a connection fails with "Network Error".
    void SetConnected(bool connected) override { m_connected = connected; }
    bool ClickBanner(const std::string& adUnitId) override;

    // ---- What a debug print needs
    [[nodiscard]] std::vector<BannerViewInfo> BannerViews() const override;
    [[nodiscard]] std::vector<FullScreenAdInfo> FullScreenAds() const override;
    [[nodiscard]] bool IsAdOnScreen() const override { return m_show.has_value(); }
    [[nodiscard]] std::optional<AdOnScreenInfo> AdOnScreen() const override;

    // ---- The player at a window (each takes effect in the next frame)
    void CloseAdOnScreen() override;
    void VisitAdvertiser() override;
    void ReturnFromAdvertiser() override;

private:
    struct ShowState {
        std::uint64_t id;
        std::weak_ptr<detail::AdSlot> slot;
        ShowPlan plan;
        AdUnitBehaviour unit;
        bool opened = false;
        bool returning = false;     // the player came back to it: closes next frame
        bool atAdvertiser = false;  // clicked through, not yet back
        double endsAt = 0;          // real time of the end (unless it never closes)
    };

    void LoadSettings();
    /// Runs `run` on the main thread `delay` real seconds from now (0: the next frame).
    void Schedule(double delay, std::function<void()> run) { m_engine.PostAfter(delay, std::move(run)); }
    /// Pauses or resumes the app on the ad's behalf (not taken for the player switching away).
    void PauseApp(bool paused);
    void Open(std::uint64_t id);
    void Click(std::uint64_t id);
    void ReturnFromStore(std::uint64_t id);
    /// Ends the ad `id` when its time has come and the player is not at the store.
    void EndIfDue(std::uint64_t id);
    /// Ends the ad on screen: the reward when `watched` (rewarded kinds), the ad's reason to
    /// pause the app ended, closed.
    void Finish(bool watched);
    [[nodiscard]] bool IsCurrent(std::uint64_t id) const { return m_show && m_show->id == id && !m_show->returning; }
    [[nodiscard]] detail::AdEventArgs PaidArgs(const AdUnitBehaviour& unit) const;

    Engine& m_engine;
    TestAdNetworkSettings m_settings;
    std::map<std::string, AdUnitBehaviour> m_units;
    std::optional<ShowPlan> m_nextShow;
    RequestConfiguration m_requestConfiguration;
    bool m_initialized = false;
    bool m_connected = true;
    std::optional<ShowState> m_show;
    std::uint64_t m_nextShowId = 1;
    std::uint64_t m_nextResponse = 1;
    std::vector<std::weak_ptr<detail::AdSlot>> m_slots;
};

}  // namespace kiko::ads
