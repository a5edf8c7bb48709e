/*
 * Serves simulated ads: each load, show, click and close becomes a delayed step on the engine's
 * real-time queue, and its outcome reaches the game through Deliver. A load fills a slot, Show
 * consumes it and creates m_show, and Open, Click, ReturnFromStore and EndIfDue move that one show
 * along until Finish clears it. Queued steps carry a show id or a load serial and check it when
 * they run, so a step left over from an earlier ad does nothing. Slots are held weakly, since the
 * ad objects may be destroyed while steps are still waiting.
 */
#include "platform/sdk/ads/TestAdNetwork.h"

#include "platform/device/Device.h"
#include "platform/engine/DataCheck.h"
#include "platform/engine/SceneReader.h"

#include <algorithm>

namespace kiko::ads {

namespace {

const AdError kNotReady{"The ad is not ready to be shown."};
const AdError kAnotherOnScreen{"Another ad is already being shown."};
const AdError kFailedToShow{"The ad failed to show."};

bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace

// The strings here are the keys of the settings file, for "defaults" as well as for each entry of
// "units", so renaming one changes the file format.
void AdUnitBehaviour::Describe(TypeInfo<AdUnitBehaviour>& t) {
    t.Field("adUnitId", &AdUnitBehaviour::adUnitId);
    t.Field("fill", &AdUnitBehaviour::fill);
    t.Field("errorMessage", &AdUnitBehaviour::errorMessage);
    t.Field("latency", &AdUnitBehaviour::latency);
    t.Field("valueMicros", &AdUnitBehaviour::valueMicros);
    t.Field("currencyCode", &AdUnitBehaviour::currencyCode);
    t.Field("precision", &AdUnitBehaviour::precision);
    t.Field("adapter", &AdUnitBehaviour::adapter);
    t.Field("rewardType", &AdUnitBehaviour::rewardType);
    t.Field("rewardAmount", &AdUnitBehaviour::rewardAmount);
}

void ShowPlan::Describe(TypeInfo<ShowPlan>& t) {
    t.Field("outcome", &ShowPlan::outcome);
    t.Field("onScreenSeconds", &ShowPlan::onScreenSeconds);
    t.Field("rewardAfterClose", &ShowPlan::rewardAfterClose);
    t.Field("clickThrough", &ShowPlan::clickThrough);
    t.Field("neverCloses", &ShowPlan::neverCloses);
    t.Field("rewardDelay", &ShowPlan::rewardDelay);
}

void AdapterSetting::Describe(TypeInfo<AdapterSetting>& t) {
    t.Field("name", &AdapterSetting::name);
    t.Field("state", &AdapterSetting::state);
    t.Field("description", &AdapterSetting::description);
    t.Field("latency", &AdapterSetting::latency);
}

void TestAdNetworkSettings::Describe(TypeInfo<TestAdNetworkSettings>& t) {
    t.Field("initLatency", &TestAdNetworkSettings::initLatency);
    t.Field("initNeverCompletes", &TestAdNetworkSettings::initNeverCompletes);
    t.Field("adapters", &TestAdNetworkSettings::adapters);
    t.Field("defaults", &TestAdNetworkSettings::defaults);
    t.Field("show", &TestAdNetworkSettings::show);
    t.Field("units", &TestAdNetworkSettings::units);
}

TestAdNetwork::TestAdNetwork(Engine& engine) : m_engine(engine) { LoadSettings(); }

// A missing file is no error: the settings keep their built-in values. A DataError is reported and
// likewise leaves both members as they were, because nothing is stored until the whole file has
// been read.
void TestAdNetwork::LoadSettings() {
    const std::string relative = std::string(kSettingsPath) + ".json";
    const auto file = m_engine.FindAsset(relative);
    if (!file) return;
    try {
        const Json j = ReadJsonFile(*file);
        ReadContext context(file->string(), true);
        TestAdNetworkSettings settings;
        Codec<TestAdNetworkSettings>::Read(j, settings, context);
        // A unit inherits the defaults: read its keys again over a copy of them.
        std::map<std::string, AdUnitBehaviour> units;
        for (std::size_t i = 0; i < settings.units.size(); ++i) {
            // The first pass filled a unit's omitted keys from the type's own initial values, not
            // from the file's "defaults". Starting from the defaults corrects that: a unit giving
            // just "fill": false keeps the latency written under "defaults".
            AdUnitBehaviour unit = settings.defaults;
            ReadContext unitContext(file->string(), true);
            Codec<AdUnitBehaviour>::Read(j.at("units").at(i), unit, unitContext);
            // When two entries share an adUnitId, the later one replaces the earlier.
            units[unit.adUnitId] = unit;
        }
        m_settings = std::move(settings);
        m_units = std::move(units);
    } catch (const DataError& e) {
        m_engine.ReportDataError(std::string(e.what()) + " (the test ad network uses its built-in behaviour)");
    }
}

// ---- Behaviour ------------------------------------------------------------------------------

AdUnitBehaviour TestAdNetwork::Unit(const std::string& adUnitId) const {
    if (auto it = m_units.find(adUnitId); it != m_units.end()) return it->second;
    // An id without an entry is still served, with the defaults under its own name. Nothing is
    // stored, so asking about an id doesn't add it to m_units.
    AdUnitBehaviour unit = m_settings.defaults;
    unit.adUnitId = adUnitId;
    return unit;
}

// Starts from the unit's present behaviour, so an earlier latency override survives. An empty
// message keeps the current error text. Loads already waiting hold their own copy of the behaviour
// and are not affected.
void TestAdNetwork::SetUnitFill(const std::string& adUnitId, bool fill, std::string message) {
    AdUnitBehaviour unit = Unit(adUnitId);
    unit.fill = fill;
    if (!message.empty()) unit.errorMessage = std::move(message);
    m_units[adUnitId] = std::move(unit);
}

void TestAdNetwork::SetUnitLatency(const std::string& adUnitId, double seconds) {
    AdUnitBehaviour unit = Unit(adUnitId);
    unit.latency = seconds;
    m_units[adUnitId] = std::move(unit);
}

// The first call copies the settings' plan; later calls return the same copy, so changes add up
// until a show takes it. Show then resets it, so don't keep the reference across a show.
ShowPlan& TestAdNetwork::NextShow() {
    if (!m_nextShow) m_nextShow = m_settings.show;
    return *m_nextShow;
}

// ---- Initialisation -------------------------------------------------------------------------

void TestAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Tested when the call is made: changing the setting afterwards neither cancels a completion
    // already queued nor revives a call that was dropped here.
    if (m_settings.initNeverCompletes) return;
    InitializationStatus status;
    for (const AdapterSetting& a : m_settings.adapters)
        status.adapterStatusMap[a.name] = AdapterStatus{a.state, a.description, a.latency};
    Schedule(m_settings.initLatency, [this, status = std::move(status), onComplete = std::move(onComplete)] {
        m_initialized = true;
        if (onComplete) m_engine.CallGame([onComplete, status] { onComplete(status); });
    });
}

void TestAdNetwork::SetRequestConfiguration(RequestConfiguration configuration) {
    m_requestConfiguration = std::move(configuration);
}

// ---- Loading --------------------------------------------------------------------------------

void TestAdNetwork::Register(const std::shared_ptr<detail::AdSlot>& slot) {
    // Slots of destroyed ads are swept out on each registration, which keeps the list from growing
    // with every ad a long run creates.
    std::erase_if(m_slots, [](const std::weak_ptr<detail::AdSlot>& s) { return s.expired(); });
    m_slots.push_back(slot);
}

void TestAdNetwork::Load(const std::shared_ptr<detail::AdSlot>& slot, LoadDone done) {
    // Copied now, so the load ends the way the unit was set when it was requested. The connection
    // is instead examined at completion.
    const AdUnitBehaviour unit = Unit(slot->adUnitId);
    // A newer load of the same slot supersedes this one. If two overlap with serials 1 and 2, the
    // first completion finds loadSerial at 2 and returns without calling its `done`; just the
    // second reports.
    const std::uint64_t serial = ++slot->loadSerial;
    slot->loading = true;
    Schedule(unit.latency, [this, weak = std::weak_ptr(slot), serial, unit, done = std::move(done)] {
        const auto loading = weak.lock();
        if (!loading || loading->loadSerial != serial) return;
        // Without a network nothing is served, whatever the unit would do.
        const bool online = m_connected && Application::internetReachability() != NetworkReachability::NotReachable;
        const bool fill = online && unit.fill;
        loading->loading = false;
        loading->loaded = fill;
        // Failed loads also get a response id and use up a number, but their adapter name is
        // empty. The slot is fully updated before `done` runs, so the callback sees the final
        // state.
        loading->responseInfo = ResponseInfo{"test-response-" + std::to_string(m_nextResponse++), fill ? unit.adapter : ""};
        if (fill)
            done(loading, std::nullopt);
        else
            done(loading, AdError{online ? unit.errorMessage : "Network Error"});
    });
}

void TestAdNetwork::Deliver(const std::shared_ptr<detail::AdSlot>& slot, detail::AdEvent event,
                            const detail::AdEventArgs& args) {
    // Raised on the main thread; while the app is paused (an ad is up) the game hears it after
    // the resume, in order. A slot whose ad was destroyed meanwhile has no listener any more.
    if (!slot) return;
    // The captured shared pointer keeps the slot alive until the game hears the event. The
    // listener is tested inside the call because it can vanish during the wait.
    m_engine.CallGame([slot, event, args] {
        if (slot->listener) slot->listener->OnAdEvent(event, args);
    });
}

detail::AdEventArgs TestAdNetwork::PaidArgs(const AdUnitBehaviour& unit) const {
    detail::AdEventArgs args;
    args.value = AdValue{unit.valueMicros, unit.currencyCode, unit.precision};
    return args;
}

void TestAdNetwork::Impress(const std::shared_ptr<detail::AdSlot>& slot) {
    Deliver(slot, detail::AdEvent::Impression);
    // Priced by the unit's behaviour at this moment, whereas a full-screen show uses the copy
    // taken in Show.
    Deliver(slot, detail::AdEvent::Paid, PaidArgs(Unit(slot->adUnitId)));
}

// ---- Showing --------------------------------------------------------------------------------

void TestAdNetwork::Show(const std::shared_ptr<detail::AdSlot>& slot) {
    // An unloaded ad is reported as not ready even when another ad is up. A refusal leaves the
    // slot's loaded flag and the plan for the next show untouched, so both still serve a later
    // attempt.
    const AdError* refusal = !slot->loaded ? &kNotReady : m_show ? &kAnotherOnScreen : nullptr;
    if (refusal) {
        detail::AdEventArgs args;
        args.error = *refusal;
        Schedule(0, [this, weak = std::weak_ptr(slot), args] {
            Deliver(weak.lock(), detail::AdEvent::FailedToShow, args);
        });
        return;
    }
    // One load pays for one show, even one planned to fail: the slot must be loaded again
    // afterwards.
    slot->loaded = false;
    const std::uint64_t id = m_nextShowId++;
    // Set at once, before the ad opens in the next frame, so a second Show in the same frame is
    // refused. The plan and unit are copies, which later setting changes don't reach.
    m_show = ShowState{id, slot, NextShow(), Unit(slot->adUnitId)};
    m_nextShow.reset();
    Schedule(0, [this, id] { Open(id); });
}

void TestAdNetwork::Open(std::uint64_t id) {
    if (!IsCurrent(id)) return;
    const auto slot = m_show->slot.lock();
    const ShowPlan plan = m_show->plan;
    if (plan.outcome == ShowOutcome::Fail) {
        // Cleared before the failure is delivered, so a game that reacts by showing another ad
        // isn't refused on account of this one.
        m_show.reset();
        detail::AdEventArgs args;
        args.error = kFailedToShow;
        Deliver(slot, detail::AdEvent::FailedToShow, args);
        return;
    }
    m_show->opened = true;
    const detail::AdEventArgs paid = PaidArgs(m_show->unit);
    // Opened is sent before the pause. Impression and Paid follow it, so the game hears them once
    // the app resumes.
    Deliver(slot, detail::AdEvent::Opened);
    PauseApp(true);
    Deliver(slot, detail::AdEvent::Impression);
    Deliver(slot, detail::AdEvent::Paid, paid);
    m_show->endsAt = m_engine.GetClock().realtime + plan.onScreenSeconds;
    // With onScreenSeconds at 6, the click comes at 2 seconds, the return at 4 and the end at 6.
    if (plan.clickThrough)
        Schedule(plan.onScreenSeconds / 3, [this, id, away = plan.onScreenSeconds / 3] {
            Click(id);
            Schedule(away, [this, id] { ReturnFromStore(id); });
        });
    if (!plan.neverCloses) Schedule(plan.onScreenSeconds, [this, id] { EndIfDue(id); });
}

// Reached from the end timer and from ReturnFromStore. If the timer fires while the player is at
// the store it does nothing here, and the return makes the check again.
void TestAdNetwork::EndIfDue(std::uint64_t id) {
    if (!IsCurrent(id) || m_show->atAdvertiser || m_show->plan.neverCloses) return;
    // The tolerance absorbs rounding in the clock sums. The end timer is set once, so if it were
    // judged a hair too early the ad would stay up.
    if (m_engine.GetClock().realtime + 1e-6 < m_show->endsAt) return;
    Finish(m_show->plan.outcome == ShowOutcome::Watch);
}

void TestAdNetwork::Click(std::uint64_t id) {
    if (!IsCurrent(id) || !m_show->opened || m_show->atAdvertiser) return;
    m_show->atAdvertiser = true;
    Deliver(m_show->slot.lock(), detail::AdEvent::Clicked);
    PauseApp(true);
}

void TestAdNetwork::ReturnFromStore(std::uint64_t id) {
    if (!IsCurrent(id) || !m_show->atAdvertiser) return;
    // Must be cleared before EndIfDue, which ignores an ad whose player is still away. With an end
    // at 5 seconds and a return at 7, the ad finishes right here.
    m_show->atAdvertiser = false;
    PauseApp(false);
    EndIfDue(id);
}

std::optional<AdOnScreenInfo> TestAdNetwork::AdOnScreen() const {
    // Between Show and Open there is already a show but nothing to see, so this gives nothing
    // while IsAdOnScreen is true.
    if (!m_show || !m_show->opened) return std::nullopt;
    const auto slot = m_show->slot.lock();
    AdOnScreenInfo info;
    info.format = slot ? slot->format : AdFormat::Interstitial;
    info.adUnitId = m_show->unit.adUnitId;
    // Time can run out while the player is at the advertiser; an end at 12 seen at 13.5 reads as
    // 0, not -1.5. A show that never closes leaves secondsLeft at its initial value.
    if (!m_show->plan.neverCloses) info.secondsLeft = std::max(0.0, m_show->endsAt - m_engine.GetClock().realtime);
    info.atAdvertiser = m_show->atAdvertiser;
    return info;
}

void TestAdNetwork::CloseAdOnScreen() {
    if (!m_show) return;
    Schedule(0, [this, id = m_show->id] {
        // The id keeps a late request from closing a different ad. Finish is called directly, so
        // this also ends a show set never to close.
        if (IsCurrent(id) && m_show->opened && !m_show->atAdvertiser) Finish(false);
    });
}

void TestAdNetwork::VisitAdvertiser() {
    if (m_show) Schedule(0, [this, id = m_show->id] { Click(id); });
}

void TestAdNetwork::ReturnFromAdvertiser() {
    if (m_show) Schedule(0, [this, id = m_show->id] { ReturnFromStore(id); });
}

void TestAdNetwork::Finish(bool watched) {
    // Needs a current show. Works from a copy because m_show is cleared first, which lets the game
    // show the next ad from its Closed handler.
    const ShowState show = *m_show;
    m_show.reset();
    const auto slot = show.slot.lock();
    // If the ad object is gone there is no one to reward and Deliver drops the events, but the app
    // is still resumed below.
    const bool reward = watched && slot && IsRewardedFormat(slot->format);
    detail::AdEventArgs args;
    args.reward = Reward{show.unit.rewardType, show.unit.rewardAmount};
    if (reward && !show.plan.rewardAfterClose) Deliver(slot, detail::AdEvent::Reward, args);
    PauseApp(false);
    Deliver(slot, detail::AdEvent::Closed);
    if (!reward || !show.plan.rewardAfterClose) return;
    if (show.plan.rewardDelay <= 0) {
        Deliver(slot, detail::AdEvent::Reward, args);
        return;
    }
    // A rewardDelay of 2 brings the reward two seconds after Closed, provided the ad object still
    // exists by then.
    Schedule(show.plan.rewardDelay, [this, weak = show.slot, args] { Deliver(weak.lock(), detail::AdEvent::Reward, args); });
}

void TestAdNetwork::PauseApp(bool paused) { m_engine.SetPaused(paused, PauseReason::Ad); }

void TestAdNetwork::OnPauseReason(PauseReason reason, bool held) {
    // Acts just on the player's own pause ending; pauses made by PauseApp carry the Ad reason and
    // are ignored.
    if (reason != PauseReason::Player || held || !m_show || !m_show->opened || m_show->returning) return;
    // From here IsCurrent is false, so the end timer, clicks and close requests all drop out. The
    // step queued below is then the one that finishes the show, hence its bare test of m_show.
    m_show->returning = true;
    Schedule(0, [this] {
        if (m_show) Finish(false);
    });
}

// ---- Banners --------------------------------------------------------------------------------

bool TestAdNetwork::ClickBanner(const std::string& adUnitId) {
    for (const auto& weak : m_slots) {
        const auto slot = weak.lock();
        if (!slot || slot->format != AdFormat::Banner || slot->adUnitId != adUnitId || !slot->listener ||
            !slot->loaded || !slot->visible)
            continue;
        // The stay comes from the settings' show plan, not from NextShow, and a banner click never
        // touches m_show.
        const double stay = m_settings.show.onScreenSeconds;
        Schedule(0, [this, weak, stay] {
            Deliver(weak.lock(), detail::AdEvent::Opened);
            PauseApp(true);
            Schedule(stay, [this, weak] {
                // Runs whether or not the banner still exists, so destroying it meanwhile doesn't
                // leave out the resume.
                PauseApp(false);
                Deliver(weak.lock(), detail::AdEvent::Closed);
            });
        });
        return true;
    }
    return false;
}

// ---- Debug ----------------------------------------------------------------------------------

std::vector<BannerViewInfo> TestAdNetwork::BannerViews() const {
    std::vector<BannerViewInfo> out;
    for (const auto& weak : m_slots) {
        const auto slot = weak.lock();
        if (!slot || slot->format != AdFormat::Banner || !slot->listener) continue;
        BannerViewInfo info{slot->adUnitId, slot->size ? slot->size->ToString() : "", slot->position};
        if (slot->size) {
            info.width = PointsToPixels(static_cast<float>(slot->size->Width()));
            info.height = PointsToPixels(static_cast<float>(slot->size->Height()));
        }
        info.x = PointsToPixels(static_cast<float>(slot->x));
        info.y = PointsToPixels(static_cast<float>(slot->y));
        info.loaded = slot->loaded;
        info.shown = slot->loaded && slot->visible;
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<FullScreenAdInfo> TestAdNetwork::FullScreenAds() const {
    std::vector<FullScreenAdInfo> out;
    // Null when no show is current or its ad object is gone; the loop skips null slots, so neither
    // case marks an ad as showing.
    const auto showing = m_show ? m_show->slot.lock() : nullptr;
    for (const auto& weak : m_slots) {
        const auto slot = weak.lock();
        if (!slot || slot->format == AdFormat::Banner || !slot->listener) continue;
        out.push_back({slot->format, slot->adUnitId, slot->loading, slot->loaded, slot == showing});
    }
    return out;
}

KIKO_DATA_FILE(TestAdNetwork::kSettingsPath, CheckRecordFile<TestAdNetworkSettings>);

}  // namespace kiko::ads
