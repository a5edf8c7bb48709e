// Sections: life of the engine; the frame; routines and delayed calls; activation and
// destruction; cloning and the tree; finds; scenes and templates; facades.

#include "platform/engine/Engine.h"

#include "platform/engine/PrefsStore.h"
#include "platform/engine/SceneReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <thread>

namespace kiko {
namespace {

Engine* g_current = nullptr;

// Tolerance for comparing accumulated clocks with due times: frames of 1/60 s add up to a hair
// under whole seconds.
constexpr double kTimeEpsilon = 1e-6;

// Objects of a subtree in pre-order, as handles (callbacks may destroy any of them).
void CollectPreOrder(GameObject& root, std::vector<Ref<GameObject>>& out, bool skipInactive) {
    if (skipInactive && !root.ActiveSelf()) return;
    out.emplace_back(&root);
    for (const auto& child : root.transform.Children()) CollectPreOrder(*child, out, skipInactive);
}

std::vector<Ref<Behaviour>> ComponentsOf(const GameObject& object) {
    std::vector<Ref<Behaviour>> out;
    out.reserve(object.Components().size());
    for (const auto& c : object.Components()) out.emplace_back(c.get());
    return out;
}

bool VisitPreOrder(GameObject& object, const std::function<bool(GameObject&)>& visit) {
    if (!visit(object)) return false;
    for (std::size_t i = 0; i < object.transform.Children().size(); ++i)
        if (!VisitPreOrder(*object.transform.Children()[i], visit)) return false;
    return true;
}

}  // namespace

struct Engine::RoutineEntry {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress = nullptr;
    Routine::Handle top;
    detail::RoutineState state;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

struct Engine::InvokeEntry {
    Ref<Behaviour> owner;
    const MethodInfo* method = nullptr;
    double due = 0;
    double period = 0;
    std::int64_t stamp = 0;
    bool cancelled = false;
};

struct Engine::DelayedDestroy {
    Ref<Object> target;
    double due = 0;
};

struct Engine::SystemEntry {
    int id = 0;
    FramePhase phase = FramePhase::Input;
    std::function<void()> run;
    bool removed = false;  // dropped at the frame's end, so that a system may remove itself
};

// ---- Life of the engine -------------------------------------------------------------------

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    assert(g_current == nullptr && "one engine at a time");
    g_current = this;
    Log::SetClock([this] { return std::pair{m_clock.time, m_clock.realtime}; });
    if (!m_config.prefsFile.empty()) {
        m_prefs = std::make_unique<PrefsStore>(m_config.prefsFile);
        PlayerPrefs::Bind(m_prefs.get());
    }
    try {
        LoadBuildList();
    } catch (...) {
        PlayerPrefs::Bind(nullptr);
        Log::SetClock(nullptr);
        g_current = nullptr;
        throw;
    }
}

Engine::~Engine() {
    std::vector<Ref<GameObject>> roots;
    for (const auto& r : m_roots) roots.emplace_back(r.get());
    for (const auto& r : roots)
        if (GameObject* o = r.Get()) DestroyObject(*o);
    m_prototypes.clear();
    for (auto& entry : m_routines)
        if (!entry->finished) entry->top.destroy();
    m_routines.clear();
    while (!m_services.empty()) m_services.pop_back();
    if (m_prefs) m_prefs->Commit();
    PlayerPrefs::Bind(nullptr);
    m_prefs.reset();
    Log::SetClock(nullptr);
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::Running() { return g_current != nullptr; }

void Engine::ReportDataError(const std::string& message) {
    Log::Error(message);
    m_dataErrors.push_back(message);
}

// ---- The frame ----------------------------------------------------------------------------

void Engine::SetTimeScale(double scale) { m_clock.timeScale = std::max(0.0, scale); }

void Engine::Frame(double realSeconds) {
    // The wall clock is read only while outside work runs; the first frame of a run of such work
    // goes at once, the following ones keep to their real duration.
    if (m_outsideWork.load() > 0) {
        std::this_thread::sleep_until(m_lastFrameWall + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(realSeconds)));
        m_lastFrameWall = std::chrono::steady_clock::now();
    }
    m_clock.frameCount++;
    m_clock.unscaledDeltaTime = realSeconds;
    // A long frame (a stall, a slow machine) advances game time by at most maximumDeltaTime.
    m_clock.deltaTime = std::min(realSeconds * m_clock.timeScale, m_clock.maximumDeltaTime);
    m_clock.time += m_clock.deltaTime;
    m_clock.realtime += realSeconds;

    RunPosted();
    RunStarts();
    RunTimed();
    RunSystems(FramePhase::Input);
    RunPhysicsSteps();
    RunFrameList<&Behaviour::Update>(0);
    RunRoutines(false);
    RunInvokes();
    RunSystems(FramePhase::Animation);
    RunFrameList<&Behaviour::LateUpdate>(2);
    EndOfFrame();
    Draw();
}

void Engine::RunFor(double seconds, double realSeconds) {
    const double end = m_clock.realtime + seconds;
    while (m_clock.realtime + kTimeEpsilon < end) Frame(realSeconds);
}

void Engine::Post(std::function<void()> work) {
    const std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(work));
}

void Engine::RunPosted() {
    {
        const std::lock_guard<std::mutex> lock(m_postedMutex);
        if (m_posted.empty()) return;
        std::swap(m_posted, m_postedScratch);
    }
    for (auto& work : m_postedScratch) Guard(work);
    m_postedScratch.clear();
}

void Engine::PostAfter(double realSeconds, std::function<void()> work) {
    m_timed.push_back(TimedWork{m_clock.realtime + std::max(0.0, realSeconds), m_timedOrder++, std::move(work)});
}

void Engine::RunTimed() {
    if (m_timed.empty()) return;
    const double now = m_clock.realtime + kTimeEpsilon;
    const auto notDue = std::stable_partition(m_timed.begin(), m_timed.end(),
                                              [now](const TimedWork& w) { return w.due > now; });
    std::move(notDue, m_timed.end(), std::back_inserter(m_timedDue));
    m_timed.erase(notDue, m_timed.end());
    std::sort(m_timedDue.begin(), m_timedDue.end(), [](const TimedWork& a, const TimedWork& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (TimedWork& w : m_timedDue) Guard(w.run);
    m_timedDue.clear();
}

void Engine::RunStarts() {
    std::swap(m_pendingStart, m_startScratch);
    for (const Ref<Behaviour>& ref : m_startScratch) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        b->m_startQueued = false;
        if (b->m_live && !b->m_started) {
            b->m_started = true;
            Guard([b] { b->Start(); });
        }
    }
    m_startScratch.clear();
}

template <void (Behaviour::*Callback)()>
void Engine::RunFrameList(int list) {
    const std::size_t n = m_frameLists[list].size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_frameLists[list][i];
        if (b && b->m_started) Guard([b] { (b->*Callback)(); });
    }
}

void Engine::RunPhysicsSteps() {
    const double step = m_clock.fixedDeltaTime;
    m_fixedAccumulator += m_clock.deltaTime;
    while (m_fixedAccumulator + kTimeEpsilon >= step) {
        m_fixedAccumulator -= step;
        m_clock.physicsSteps++;
        m_clock.fixedTime += step;
        m_clock.inFixedStep = true;
        RunFrameList<&Behaviour::FixedUpdate>(1);
        RunSystems(FramePhase::PhysicsSimulation);
        RunRoutines(true);
        m_clock.inFixedStep = false;
    }
}

void Engine::RunSystems(FramePhase phase) {
    // A system may add or remove systems (a service made on first use adds its own): entries do
    // not move, systems added now run from the next phase, removed ones are skipped and dropped at the frame's end.
    const std::size_t n = m_systems.size();
    for (std::size_t i = 0; i < n; ++i) {
        SystemEntry& entry = *m_systems[i];
        if (entry.phase == phase && !entry.removed) Guard(entry.run);
    }
}

int Engine::AddSystem(FramePhase phase, std::function<void()> system) {
    m_systems.push_back(std::make_unique<SystemEntry>(SystemEntry{m_nextSystemId, phase, std::move(system)}));
    return m_nextSystemId++;
}

void Engine::RemoveSystem(int id) {
    for (auto& entry : m_systems)
        if (entry->id == id) entry->removed = true;
}

void Engine::EndOfFrame() {
    for (DelayedDestroy& d : m_delayedDestroys) {
        if (d.target && m_clock.time + kTimeEpsilon >= d.due) {
            m_destroyQueue.push_back(d.target);
            d.target = nullptr;
        }
    }
    std::erase_if(m_delayedDestroys, [](const DelayedDestroy& d) { return !d.target; });
    // Callbacks of destroyed objects may destroy more; those go in this frame too.
    for (std::size_t i = 0; i < m_destroyQueue.size(); ++i)
        if (Object* o = m_destroyQueue[i].Get()) DestroyImmediate(o);
    m_destroyQueue.clear();

    if (m_pendingScene) {
        const int index = *m_pendingScene;
        m_pendingScene.reset();
        try {
            ApplyScene(index);
        } catch (const DataError& e) {
            ReportDataError(e.what());
        }
    }
    CompactLists();
    std::erase_if(m_systems, [](const std::unique_ptr<SystemEntry>& s) { return s->removed; });
    if (m_routinesDirty) {
        std::erase_if(m_routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
        m_routinesDirty = false;
    }
    if (m_prefs && m_prefs->HasPendingWrites()) m_prefs->Commit();
}

void Engine::Draw() {
    RunFrameList<&Behaviour::OnGUI>(3);
    RunSystems(FramePhase::Draw);
}

void Engine::CompactLists() {
    if (!m_listsDirty) return;
    for (int list = 0; list < Behaviour::kFrameLists; ++list) {
        auto& entries = m_frameLists[list];
        std::erase(entries, nullptr);
        for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->m_listIndex[list] = static_cast<int>(i);
    }
    m_listsDirty = false;
}

void Engine::SendToLive(const std::function<void(Behaviour&)>& send) {
    std::vector<Ref<Behaviour>> live;
    ForEachObject([&](GameObject& o) {
        for (const auto& c : o.Components())
            if (c->m_live) live.emplace_back(c.get());
        return true;
    });
    for (const auto& ref : live)
        if (Behaviour* b = ref.Get()) Guard([&] { send(*b); });
}

void Engine::SetPaused(bool paused) {
    SendToLive([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->OnApplicationPause(paused);
    if (paused && m_prefs) m_prefs->Commit();
}

void Engine::SetFocused(bool focused) {
    SendToLive([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
    for (std::size_t i = 0; i < m_services.size(); ++i) m_services[i].second->OnApplicationFocus(focused);
}

// ---- Routines and delayed calls -----------------------------------------------------------

namespace detail {

void BeginWait(RoutineState& state, WaitKind kind, double seconds) {
    const Engine::Clock& clock = Engine::Current().GetClock();
    state.wait = kind;
    state.stamp = kind == WaitKind::Physics ? clock.physicsSteps : clock.frameCount;
    state.due = kind == WaitKind::Realtime ? clock.realtime + seconds : clock.time + seconds;
}

}  // namespace detail

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject().ActiveInHierarchy() || owner.m_destroying) {
        Log::Error(fmt::format("Routine couldn't be started because the game object '{}' is inactive",
                               owner.gameObject().Name()));
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = m_nextRoutineId++;
    entry->owner = &owner;
    entry->ownerAddress = &owner;
    entry->top = routine.Release();
    entry->top.promise().state = &entry->state;
    entry->state.leaf = entry->top;
    owner.m_routines++;
    RoutineEntry& e = *entry;
    m_routines.push_back(std::move(entry));

    e.running = true;
    e.state.leaf.resume();
    e.running = false;
    const RoutineHandle handle{e.id};
    if (e.top.done() || e.state.failed || e.stopRequested) FinishRoutine(e);
    return handle;
}

void Engine::FinishRoutine(RoutineEntry& e) {
    e.finished = true;
    e.top.destroy();
    if (Behaviour* b = e.owner.Get()) b->m_routines--;
    m_routinesDirty = true;
}

void Engine::StopEntry(RoutineEntry& e) {
    // A routine that is running (it stopped itself, or deactivated its own object) ends when it
    // next suspends; its frame cannot be destroyed while it executes.
    if (e.running)
        e.stopRequested = true;
    else
        FinishRoutine(e);
}

void Engine::RunRoutines(bool physicsStep) {
    const auto& clock = m_clock;
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        RoutineEntry& e = *m_routines[i];
        if (e.finished || e.running) continue;
        detail::RoutineState& s = e.state;
        bool due = false;
        if (physicsStep) {
            due = s.wait == detail::WaitKind::Physics && clock.physicsSteps > s.stamp;
        } else if (s.wait != detail::WaitKind::Physics && clock.frameCount > s.stamp) {
            switch (s.wait) {
                case detail::WaitKind::Seconds: due = clock.time + kTimeEpsilon >= s.due; break;
                case detail::WaitKind::Realtime: due = clock.realtime + kTimeEpsilon >= s.due; break;
                case detail::WaitKind::Frame: due = true; break;
                case detail::WaitKind::Until:
                    try {
                        due = s.until();
                    } catch (const std::exception& ex) {
                        Log::Error(std::string("Exception: ") + ex.what());
                        s.failed = true;
                        due = true;
                    }
                    break;
                case detail::WaitKind::None:
                case detail::WaitKind::Physics: break;
            }
        }
        if (!due) continue;
        if (!s.failed) {
            s.wait = detail::WaitKind::None;
            s.until = nullptr;
            e.running = true;
            s.leaf.resume();
            e.running = false;
        }
        if (e.top.done() || s.failed || e.stopRequested) FinishRoutine(e);
    }
}

void Engine::StopRoutine(Behaviour& owner, RoutineHandle handle) {
    for (auto& entry : m_routines) {
        RoutineEntry& e = *entry;
        if (e.id != handle.id || e.ownerAddress != &owner || e.finished) continue;
        StopEntry(e);
        return;
    }
}

void Engine::StopAllRoutines(Behaviour& owner) {
    if (owner.m_routines == 0) return;
    for (auto& entry : m_routines) {
        RoutineEntry& e = *entry;
        if (e.ownerAddress != &owner || e.finished || e.stopRequested) continue;
        StopEntry(e);
    }
}

void Engine::StopRoutinesOf(GameObject& object) {
    for (const auto& c : object.Components()) StopAllRoutines(*c);
}

void Engine::ScheduleInvoke(Behaviour& owner, std::string_view method, double delay, double period) {
    const MethodInfo* info = owner.Type().FindMethod(method);
    if (!info || info->arg != ArgKind::None) {
        Log::Error(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", owner.Type().name, method));
        return;
    }
    if (period < 0) {
        Log::Error(fmt::format("InvokeRepeating of {}.{} needs a period above 0", owner.Type().name, method));
        return;
    }
    m_invokes.push_back(InvokeEntry{&owner, info, m_clock.time + std::max(0.0, delay), period, m_clock.frameCount, false});
}

void Engine::RunInvokes() {
    bool any = false;
    for (std::size_t i = 0; i < m_invokes.size(); ++i) {
        InvokeEntry& e = m_invokes[i];
        if (e.cancelled) continue;
        Behaviour* b = e.owner.Get();
        if (!b) {
            e.cancelled = any = true;
            continue;
        }
        if (m_clock.frameCount <= e.stamp || m_clock.time + kTimeEpsilon < e.due) continue;
        const MethodInfo* method = e.method;
        if (e.period > 0)
            e.due += e.period;
        else
            e.cancelled = any = true;
        // The call may schedule more delayed calls, so `e` is not touched after it.
        Guard([method, b] { method->call(*b, MethodArg{}); });
    }
    if (any) std::erase_if(m_invokes, [](const InvokeEntry& e) { return e.cancelled; });
}

void Engine::CancelInvoke(const Behaviour& owner, std::string_view method) {
    for (InvokeEntry& e : m_invokes)
        if (e.owner == &owner && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool Engine::IsInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == &owner && (method.empty() || e.method->name == method);
    });
}

// ---- Activation and destruction -----------------------------------------------------------

void Engine::Enable(Behaviour& b) {
    b.m_live = true;
    for (int list = 0; list < Behaviour::kFrameLists; ++list) {
        if (!(b.m_frameCallbacks & (1 << list))) continue;
        b.m_listIndex[list] = static_cast<int>(m_frameLists[list].size());
        m_frameLists[list].push_back(&b);
    }
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        m_pendingStart.emplace_back(&b);
    }
    Guard([&b] { b.OnEnable(); });
}

void Engine::Disable(Behaviour& b) {
    b.m_live = false;
    for (int list = 0; list < Behaviour::kFrameLists; ++list) {
        if (b.m_listIndex[list] < 0) continue;
        m_frameLists[list][static_cast<std::size_t>(b.m_listIndex[list])] = nullptr;
        b.m_listIndex[list] = -1;
        m_listsDirty = true;
    }
    Guard([&b] { b.OnDisable(); });
}

void Engine::Activate(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    CollectPreOrder(root, objects, true);
    for (const Ref<GameObject>& ref : objects) {
        GameObject* object = ref.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        for (const Ref<Behaviour>& cref : ComponentsOf(*object)) {
            if (!object->ActiveInHierarchy()) break;
            Behaviour* b = cref.Get();
            if (!b || b->m_destroying) continue;
            if (!b->m_awoken) {
                b->m_awoken = true;
                Guard([b] { b->Awake(); });
            }
            b = cref.Get();
            if (b && b->m_enabled && !b->m_live && !b->m_destroying && object->ActiveInHierarchy()) Enable(*b);
        }
    }
}

void Engine::Deactivate(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    CollectPreOrder(root, objects, false);
    for (const Ref<GameObject>& ref : objects) {
        GameObject* object = ref.Get();
        if (!object) continue;
        StopRoutinesOf(*object);
        for (const Ref<Behaviour>& cref : ComponentsOf(*object))
            if (Behaviour* b = cref.Get(); b && b->m_live) Disable(*b);
    }
}

void Engine::SetActive(GameObject& object, bool active) {
    if (object.m_activeSelf == active) return;
    const bool was = object.ActiveInHierarchy();
    object.m_activeSelf = active;
    const bool now = object.ActiveInHierarchy();
    if (was && !now)
        Deactivate(object);
    else if (!was && now)
        Activate(object);
}

void Engine::SetEnabled(Behaviour& b, bool enabled) {
    if (b.m_enabled == enabled) return;
    b.m_enabled = enabled;
    if (enabled) {
        if (b.m_awoken && !b.m_live && !b.m_destroying && b.m_gameObject && b.m_gameObject->ActiveInHierarchy())
            Enable(b);
    } else if (b.m_live) {
        Disable(b);
    }
}

Behaviour& Engine::Attach(GameObject& object, std::unique_ptr<Behaviour> component) {
    Behaviour& b = *component;
    b.m_gameObject = &object;
    object.m_components.push_back(std::move(component));
    if (object.ActiveInHierarchy()) {
        Ref<Behaviour> ref(&b);
        b.m_awoken = true;
        Guard([&b] { b.Awake(); });
        if (ref && b.m_enabled && !b.m_live && !b.m_destroying && object.ActiveInHierarchy()) Enable(b);
    }
    return b;
}

void Engine::Destroy(Object* object, double delay) {
    if (!object) return;
    if (delay > 0)
        m_delayedDestroys.push_back(DelayedDestroy{object, m_clock.time + delay});
    else
        m_destroyQueue.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObject(*go);
    else if (auto* t = dynamic_cast<Transform*>(object))
        DestroyObject(t->Owner());
    else if (auto* b = dynamic_cast<Behaviour*>(object))
        DestroyComponent(*b);
}

void Engine::DestroyObject(GameObject& object) {
    if (object.m_destroying) return;
    std::vector<Ref<GameObject>> objects;
    CollectPreOrder(object, objects, false);
    for (const auto& ref : objects) {
        ref->m_destroying = true;
        for (const auto& c : ref->Components()) c->m_destroying = true;
    }
    Deactivate(object);
    for (const auto& ref : objects) {
        GameObject* o = ref.Get();
        if (!o) continue;
        for (const Ref<Behaviour>& cref : ComponentsOf(*o))
            if (Behaviour* b = cref.Get(); b && b->m_awoken) Guard([b] { b->OnDestroy(); });
    }
    // OnDestroy may have destroyed it already (its parent, say).
    if (Ref<GameObject>(&object)) FreeObject(object);
}

void Engine::DestroyComponent(Behaviour& b) {
    if (b.m_destroying) return;  // already going, alone or with its object
    GameObject& object = *b.m_gameObject;
    b.m_destroying = true;
    Ref<Behaviour> ref(&b);
    if (b.m_live) Disable(b);
    StopAllRoutines(b);
    if (ref && b.m_awoken) Guard([&b] { b.OnDestroy(); });
    if (!ref) return;
    auto& list = object.m_components;
    std::erase_if(list, [&b](const std::unique_ptr<Behaviour>& c) { return c.get() == &b; });
}

void Engine::FreeObject(GameObject& object) {
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.transform.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    object.m_persistent = true;
}

// ---- Cloning and the tree -----------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent, bool inScene) {
    return Place(std::make_unique<GameObject>(GameObject::Token{}, std::move(name)), parent, inScene);
}

std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto take = [&object](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it == list.end()) return nullptr;
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = object.transform.m_parent)
        owned = take(parent->m_children);
    else if (!(owned = take(m_roots)))
        owned = take(m_prototypes);
    assert(owned && "object is not in the tree");
    object.transform.m_parent = nullptr;
    return owned;
}

void Engine::SetInScene(GameObject& object, bool inScene) {
    object.m_inScene = inScene;
    for (const auto& child : object.transform.Children()) SetInScene(*child, inScene);
}

GameObject& Engine::Place(std::unique_ptr<GameObject> object, Transform* parent, bool inScene) {
    GameObject& ref = *object;
    SetInScene(ref, parent ? parent->Owner().m_inScene : inScene);
    ref.transform.m_parent = parent;
    if (parent)
        parent->m_children.push_back(std::move(object));
    else
        (inScene ? m_roots : m_prototypes).push_back(std::move(object));
    return ref;
}

GameObject& Engine::AdoptPrototype(std::unique_ptr<GameObject> tree, Transform* parent) {
    return Place(std::move(tree), parent, false);
}

void Engine::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.m_parent) return;
    if (parent && parent->IsChildOf(child)) {
        Log::Error(fmt::format("Cannot move '{}' under its own descendant", child.Owner().Name()));
        return;
    }
    const Vector3 position = child.Position();
    const Quaternion rotation = child.Rotation();
    const Vector3 scale = child.LossyScale();
    GameObject& object = child.Owner();
    const bool was = object.ActiveInHierarchy();
    const bool inScene = object.m_inScene;
    std::unique_ptr<GameObject> owned = Detach(object);
    if (parent) {
        SetInScene(object, parent->Owner().m_inScene);
        child.m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    } else {
        (inScene ? m_roots : m_prototypes).push_back(std::move(owned));
    }
    if (worldPositionStays) {
        child.SetPosition(position);
        child.SetRotation(rotation);
        child.m_localScale = math::SafeDivide(scale, parent ? parent->LossyScale() : Vector3(1));
    }
    const bool now = object.ActiveInHierarchy();
    if (was && !now)
        Deactivate(object);
    else if (!was && now)
        Activate(object);
}

std::unique_ptr<GameObject> Engine::Clone(const GameObject& source, CloneMap& map) {
    auto object = std::make_unique<GameObject>(GameObject::Token{}, source.m_name);
    object->m_tag = source.m_tag;
    object->m_activeSelf = source.m_activeSelf;
    object->transform.m_localPosition = source.transform.m_localPosition;
    object->transform.m_localRotation = source.transform.m_localRotation;
    object->transform.m_localScale = source.transform.m_localScale;
    map[&source] = object.get();
    map[&source.transform] = &object->transform;
    for (const auto& c : source.m_components) {
        std::unique_ptr<Behaviour> copy = c->m_type->factory();
        copy->m_enabled = c->m_enabled;
        copy->m_gameObject = object.get();
        map[c.get()] = copy.get();
        object->m_components.push_back(std::move(copy));
    }
    for (const auto& child : source.transform.m_children) {
        std::unique_ptr<GameObject> childCopy = Clone(*child, map);
        childCopy->transform.m_parent = &object->transform;
        object->transform.m_children.push_back(std::move(childCopy));
    }
    return object;
}

namespace {
void CopyComponentFields(const GameObject& source, const CloneMap& map) {
    for (const auto& c : source.Components()) {
        auto* copy = static_cast<Behaviour*>(map.at(c.get()));
        const TypeInfoBase& type = c->Type();
        detail::CopyFields(type, type.fromBehaviour(copy), type.fromBehaviour(c.get()), map);
    }
    for (const auto& child : source.transform.Children()) CopyComponentFields(*child, map);
}
}  // namespace

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& source) {
    CloneMap map;
    std::unique_ptr<GameObject> clone = Clone(source, map);
    CopyComponentFields(source, map);
    return clone;
}

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent) {
    return Instantiate(source, parent, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    const std::pair<Vector3, Quaternion> placement{position, rotation};
    return Instantiate(source, parent, &placement);
}

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent,
                                const std::pair<Vector3, Quaternion>* placement) {
    std::unique_ptr<GameObject> clone = CloneTree(source);
    clone->m_name = source.m_name + "(Clone)";
    GameObject& ref = Place(std::move(clone), parent, true);
    if (placement) {
        ref.transform.SetPosition(placement->first);
        ref.transform.SetRotation(placement->second);
    }
    if (ref.ActiveInHierarchy()) Activate(ref);
    return ref;
}

// ---- Finds --------------------------------------------------------------------------------

void Engine::ForEachObject(const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < m_roots.size(); ++i)
        if (!VisitPreOrder(*m_roots[i], visit)) return;
}

GameObject* Engine::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->transform.Find(path.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

// ---- Scenes and templates -----------------------------------------------------------------

std::optional<std::filesystem::path> Engine::FindAsset(const std::filesystem::path& relative) const {
    // Data names resources by relative path; nothing may reach outside the data folders.
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    for (const auto& dir : m_config.overlays)
        if (std::filesystem::is_regular_file(dir / relative)) return dir / relative;
    if (std::filesystem::is_regular_file(m_config.assets / relative)) return m_config.assets / relative;
    return std::nullopt;
}

std::shared_ptr<const void> Engine::CachedAsset(std::type_index type, const std::string& path,
                                                const std::function<std::shared_ptr<const void>()>& load) {
    auto key = std::pair{type, path};
    if (auto it = m_assets.find(key); it != m_assets.end()) return it->second;
    std::shared_ptr<const void> asset = load();
    m_assets.emplace(std::move(key), asset);
    return asset;
}

void Engine::UnloadUnusedAssets() {
    std::erase_if(m_assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::chrono::system_clock::time_point Engine::Now() const {
    return m_startedAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(m_clock.realtime));
}

void Engine::LoadBuildList() {
    const auto file = FindAsset("Scenes/BuildList.json");
    if (!file) return;
    m_buildList = ReadBuildList(*file);
}

const std::string& Engine::ActiveSceneName() const {
    static const std::string none;
    return m_sceneIndex >= 0 ? m_buildList[static_cast<std::size_t>(m_sceneIndex)] : none;
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        Log::Error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                               buildIndex, m_buildList.size()));
        return false;
    }
    m_pendingScene = buildIndex;
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i] == name) return LoadScene(static_cast<int>(i));
    Log::Error(fmt::format("Scene '{}' couldn't be loaded: it is not in the build list", name));
    return false;
}

void Engine::LoadSceneNow(int buildIndex) {
    if (!LoadScene(buildIndex)) throw DataError(fmt::format("no scene with build index {}", buildIndex));
    m_pendingScene.reset();
    ApplyScene(buildIndex);
}

void Engine::ApplyScene(int buildIndex) {
    const std::string& name = m_buildList[static_cast<std::size_t>(buildIndex)];
    const auto file = FindAsset("Scenes/" + name + ".json");
    if (!file) throw DataError(fmt::format("scene '{}' of the build list has no file Scenes/{}.json", name, name));
    // Build first, so that bad data leaves the running scene as it was.
    std::vector<std::unique_ptr<GameObject>> built = ReadScene(*this, *file);

    std::vector<Ref<GameObject>> old;
    for (const auto& root : m_roots)
        if (!root->m_persistent) old.emplace_back(root.get());
    for (const auto& ref : old)
        if (GameObject* o = ref.Get()) DestroyObject(*o);

    m_sceneIndex = buildIndex;
    std::vector<Ref<GameObject>> placed;
    for (auto& root : built) {
        placed.emplace_back(root.get());
        Place(std::move(root), nullptr, true);
    }
    for (const auto& ref : placed)
        if (GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) Activate(*o);
}

const GameObject* Engine::LoadTemplate(std::string_view path) {
    const std::string key(path);
    if (auto it = m_templates.find(key); it != m_templates.end()) return it->second;
    const auto file = FindAsset("Resources/" + key + ".json");
    if (!file) {
        m_templates.emplace(key, nullptr);
        return nullptr;
    }
    std::unique_ptr<GameObject> prototype = ReadTemplate(*this, *file, key);
    GameObject* raw = prototype.get();
    m_prototypes.push_back(std::move(prototype));
    m_templates.emplace(key, raw);
    return raw;
}

// ---- Facades ------------------------------------------------------------------------------

float Time::deltaTime() {
    const auto& c = Engine::Current().GetClock();
    return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().GetClock().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(Engine::Current().GetClock().time); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().GetClock().realtime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().GetClock().realtime); }
float Time::timeScale() { return static_cast<float>(Engine::Current().GetClock().timeScale); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().GetClock().fixedDeltaTime); }
std::int64_t Time::frameCount() { return Engine::Current().GetClock().frameCount; }

const GameObject* Resources::Load(std::string_view path) {
    Engine& engine = Engine::Current();
    try {
        return engine.LoadTemplate(path);
    } catch (const DataError& e) {
        engine.ReportDataError(e.what());
        return nullptr;
    }
}

GameObject& Instantiate(const GameObject& source, Transform* parent) {
    return Engine::Current().Instantiate(source, parent);
}
GameObject& Instantiate(const GameObject* source, Transform* parent) {
    if (!source) throw MissingReference("The Object you want to instantiate is null.");
    return Engine::Current().Instantiate(*source, parent);
}
GameObject& Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Engine::Current().Instantiate(source, position, rotation, parent);
}
void Destroy(Object* object, double delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace kiko
