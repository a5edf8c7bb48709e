// Sections: life of the engine; the frame; the paused app; routines and delayed calls; objects;
// scenes and templates; facades.

#include "platform/engine/Engine.h"

#include "platform/engine/AppStatics.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/SceneReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>

namespace kiko {
namespace {

// Runs the game as a loop over shared state: each Frame moves the clock on, then passes control in
// a fixed order to the scheduler, the object store and the systems that other layers registered.
// g_current and detail::g_clock point at the one engine from constructor to destructor, and the
// facades at the end work through them. Scene loads and system removals asked for during a frame
// are only noted, then carried out in EndOfFrame, so running code keeps its objects until then.
// Scenes and templates are read from file into prototypes outside the scene, and a scene load
// clones its prototype.
Engine* g_current = nullptr;

}  // namespace

// Held by unique_ptr, so an entry keeps its address when AddSystem grows the list while that entry
// is running.
struct Engine::SystemEntry {
    int id = 0;
    FramePhase phase = FramePhase::Input;
    std::function<void()> run;
    bool removed = false;  // dropped at the frame's end, so that a system may remove itself
};

// ---- Life of the engine -------------------------------------------------------------------

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    assert(g_current == nullptr && "one engine at a time");
    AppStatics::ResetAll();  // a new run of the app
    g_current = this;
    // Points into this object: Time::deltaTime and Time::time read through it without a null
    // check, so they need a living engine.
    detail::g_clock = &m_clock;
    Log::SetClock([this] { return std::pair{m_clock.time, m_clock.realtime}; });
    if (!m_config.prefsFile.empty()) {
        m_prefs = std::make_unique<PrefsStore>(m_config.prefsFile);
        PlayerPrefs::Bind(m_prefs.get());
    }
    // A constructor that throws gets no destructor call, so the globals set above are undone here;
    // otherwise they would point at a dead engine.
    try {
        LoadBuildList();
    } catch (...) {
        PlayerPrefs::Bind(nullptr);
        Log::SetClock(nullptr);
        detail::g_clock = nullptr;
        g_current = nullptr;
        throw;
    }
}

Engine::~Engine() {
    // Objects go first, while the services, the preferences and Engine::Current() still work for
    // their OnDisable and OnDestroy.
    m_store.DestroyAll();
    // Newest first, so a service that made use of an older one while being built is gone before
    // it.
    for (auto it = m_serviceOrder.rbegin(); it != m_serviceOrder.rend(); ++it) m_services[*it].reset();
    // Comes after the objects and services so that preferences written during their teardown are
    // saved too.
    if (m_prefs) m_prefs->Commit();
    if (m_prefs && m_prefsClosing) m_prefsClosing(*m_prefs);
    PlayerPrefs::Bind(nullptr);
    m_prefs.reset();
    Log::SetClock(nullptr);
    detail::g_clock = nullptr;
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::Running() { return g_current != nullptr; }

std::size_t Engine::NextServiceSlot() {
    // Process-wide numbering: a service type keeps its slot from one engine to the next, so
    // m_services can have null gaps for types this engine has not made.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

void Engine::ReportDataError(const std::string& message) {
    Log::Error(message);
    m_dataErrors.push_back(message);
}

// ---- The frame ----------------------------------------------------------------------------

void Engine::SetTimeScale(double scale) {
    // Negative scales become 0. With a stop held, SetTimeScale(0.5) leaves the clock at 0 and the
    // 0.5 takes force when the last stop is released. The current frame's deltaTime is already
    // worked out, so the new pace shows from the next frame.
    m_baseTimeScale = std::max(0.0, scale);
    m_clock.timeScale = m_timeStops > 0 ? 0 : m_baseTimeScale;
}

void Engine::CountTimeStop(int delta) {
    // A count rather than a flag, so that overlapping stops can end in any order and time resumes
    // with the last.
    m_timeStops += delta;
    assert(m_timeStops >= 0 && "a GameTimeStop released more than it took");
    m_clock.timeScale = m_timeStops > 0 ? 0 : m_baseTimeScale;
}

void Engine::Frame(double realSeconds) {
    // The wall clock is read only while outside work runs; the first frame of a run of such work
    // goes at once, the following ones keep to their real duration.
    if (m_outsideWork.load() > 0) {
        std::this_thread::sleep_until(m_lastFrameWall + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                            std::chrono::duration<double>(realSeconds)));
        // Taken from the real clock, not by adding realSeconds: after a late frame the next ones
        // are not shortened to catch up.
        m_lastFrameWall = std::chrono::steady_clock::now();
    }
    m_clock.unscaledDeltaTime = realSeconds;
    // Advances before the pause check, so Now() and real-time waits go on while the app is paused.
    m_clock.realtime += realSeconds;
    m_scheduler.RunPosted();
    // Read once per frame: a pause that begins further down lets this frame finish and takes hold
    // at the next one.
    if (m_paused) {
        // The game loop stands still; the platform's real-time work goes on.
        m_clock.deltaTime = 0;
        m_scheduler.RunTimed();
        // A paused frame does not reach EndOfFrame, so what posted work wrote is committed here.
        if (m_prefs && m_prefs->HasPendingWrites()) m_prefs->Commit();
        RunSystems(FramePhase::Draw);
        return;
    }
    m_clock.frameCount++;
    // A long frame (a stall, a slow machine) advances game time by at most maximumDeltaTime.
    m_clock.deltaTime = std::min(realSeconds * m_clock.timeScale, m_clock.maximumDeltaTime);
    // The cap applies after scaling: 0.2 s at scale 2 would be 0.4 s and is cut to 1/3 s. The
    // realtime clock still gains the full 0.2 s.
    m_clock.time += m_clock.deltaTime;
    // Counts uncapped real time, and also frames whose pace was set to 0 by SetTimeScale; only a
    // held GameTimeStop leaves a frame out.
    if (m_timeStops == 0) m_clock.runningTime += realSeconds;

    RunHeldCalls();
    m_store.RunStarts();
    m_scheduler.RunTimed();
    RunSystems(FramePhase::Input);
    RunPhysicsSteps();
    m_store.RunFrameList<&Behaviour::Update>(0, "Update");
    m_scheduler.RunFrameRoutines();
    m_scheduler.RunInvokes();
    RunSystems(FramePhase::Navigation);
    RunSystems(FramePhase::Animation);
    m_store.RunFrameList<&Behaviour::LateUpdate>(2, "LateUpdate");
    // Before the drawing pass, so that a scene swapped in here is the one drawn and destroyed
    // objects are no longer there to draw.
    EndOfFrame();
    m_store.RunFrameList<&Behaviour::OnGUI>(3, "OnGUI");
    RunSystems(FramePhase::Draw);
}

void Engine::RunFor(double seconds, double realSeconds) {
    // Whole frames only: 1 s in frames of 0.3 s runs four and ends at 1.2 s. Paused frames count
    // as well. realSeconds must be above 0, or the loop has no end.
    const double end = m_clock.realtime + seconds;
    while (m_clock.realtime + kTimeEpsilon < end) Frame(realSeconds);
}

void Engine::RunPhysicsSteps() {
    const double step = m_clock.fixedDeltaTime;
    // With steps of 0.02 s and frames of 1/60 s, the first frame stores 0.0167 and runs no step;
    // the second reaches 0.0333, runs one and keeps 0.0133. As deltaTime is capped at 1/3 s by
    // default, one frame runs at most 17 steps. The step must be above 0.
    m_fixedAccumulator += m_clock.deltaTime;
    // The tolerance can leave the accumulator a hair below zero; the next frame makes up for it.
    while (m_fixedAccumulator + kTimeEpsilon >= step) {
        m_fixedAccumulator -= step;
        m_clock.physicsSteps++;
        // Moved on before the callbacks, so the first step sees 0.02 as its time.
        m_clock.fixedTime += step;
        // While set, Time::deltaTime and Time::time give the step's values to everything run
        // below.
        m_clock.inFixedStep = true;
        m_store.RunFrameList<&Behaviour::FixedUpdate>(1, "FixedUpdate");
        RunSystems(FramePhase::PhysicsSimulation);
        m_scheduler.RunPhysicsRoutines();
        m_clock.inFixedStep = false;
    }
}

void Engine::RunSystems(FramePhase phase) {
    // A system may add or remove systems (a service made on first use adds its own): entries do
    // not move, systems added now run from the next phase, removed ones are skipped and dropped at the frame's end.
    const std::size_t n = m_systems.size();
    for (std::size_t i = 0; i < n; ++i) {
        SystemEntry& entry = *m_systems[i];
        // Systems of one phase run in the order they were added. Guard keeps an exception in one
        // from stopping the rest.
        if (entry.phase == phase && !entry.removed) kiko::Guard(entry.run);
    }
}

int Engine::AddSystem(FramePhase phase, std::function<void()> system) {
    m_systems.push_back(std::make_unique<SystemEntry>(SystemEntry{m_nextSystemId, phase, std::move(system)}));
    // Ids count up and are not reused, so removing an old id a second time does nothing.
    return m_nextSystemId++;
}

void Engine::RemoveSystem(int id) {
    for (auto& entry : m_systems)
        if (entry->id == id) entry->removed = true;
}

void Engine::EndOfFrame() {
    m_store.EndOfFrame();
    if (m_pendingScene) {
        const int index = *m_pendingScene;
        // Cleared before the load, so that a LoadScene called from the new scene's Awake is kept
        // for the next frame's end.
        m_pendingScene.reset();
        try {
            ApplyScene(index);
        } catch (const DataError& e) {
            ReportDataError(e.what());
        }
    }
    std::erase_if(m_systems, [](const std::unique_ptr<SystemEntry>& s) { return s->removed; });
    // Last, so that it includes preferences written by callbacks of the destroys and the scene
    // change.
    if (m_prefs && m_prefs->HasPendingWrites()) m_prefs->Commit();
}

// ---- The paused app -----------------------------------------------------------------------

void Engine::SetPaused(bool paused, PauseReason reason) {
    // The array has one place for each PauseReason; a new reason needs a larger array.
    bool& held = m_pauseReasons[static_cast<int>(reason)];
    if (held == paused) return;
    held = paused;
    // Loops by index because a service may create another one here, which appends to
    // m_serviceOrder and would invalidate iterators.
    for (std::size_t i = 0; i < m_serviceOrder.size(); ++i) m_services[m_serviceOrder[i]]->OnPauseReason(reason, paused);
    const bool any = std::find(m_pauseReasons.begin(), m_pauseReasons.end(), true) != m_pauseReasons.end();
    // A service that heard of the reason may have ended another one (an ad closed on the
    // player's return): the app's pause changes once, to where the reasons now stand.
    if (any == m_paused) return;
    // Set before the callbacks, so that Paused() already gives the new state inside them.
    m_paused = any;
    m_store.SendToLive([any](Behaviour& b) { b.OnApplicationPause(any); });
    for (std::size_t i = 0; i < m_serviceOrder.size(); ++i) m_services[m_serviceOrder[i]]->OnApplicationPause(any);
    // After the callbacks, so that what they save on being paused is written out.
    if (any && m_prefs) m_prefs->Commit();
}

void Engine::SetFocused(bool focused) {
    // Passed on at every call, even when the focus has not changed, and without effect on the
    // pause.
    m_store.SendToLive([focused](Behaviour& b) { b.OnApplicationFocus(focused); });
    for (std::size_t i = 0; i < m_serviceOrder.size(); ++i) m_services[m_serviceOrder[i]]->OnApplicationFocus(focused);
}

void Engine::CallGame(std::function<void()> call) {
    // Calls held while paused keep their order: later ones wait behind them.
    if (m_paused || !m_heldCalls.empty()) {
        // The queue has no lock: worker threads must come in through Post.
        m_heldCalls.push_back(std::move(call));
        return;
    }
    kiko::Guard(call);
}

void Engine::RunHeldCalls() {
    if (m_heldCalls.empty()) return;
    // Swapped out so that a call may add to m_heldCalls during the loop. With A, B, C held, if A
    // pauses the app and raises D, then B and C are put back in front and the queue reads B, C, D.
    std::swap(m_heldCalls, m_heldScratch);
    for (std::size_t i = 0; i < m_heldScratch.size(); ++i) {
        if (m_paused) {
            // A held call paused the app again: the rest waits for the next resume, in order.
            m_heldCalls.insert(m_heldCalls.begin(), std::make_move_iterator(m_heldScratch.begin() + static_cast<std::ptrdiff_t>(i)),
                               std::make_move_iterator(m_heldScratch.end()));
            break;
        }
        kiko::Guard(m_heldScratch[i]);
    }
    m_heldScratch.clear();
}

// ---- Routines and delayed calls -----------------------------------------------------------

namespace detail {

void BeginWait(RoutineState& state, WaitKind kind, double seconds) {
    Engine::Current().GetScheduler().BeginWait(state, kind, seconds);
}

}  // namespace detail

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine) {
    if (!routine.Valid()) return {};
    // Tests the object, not the component: a disabled component on an active object may start
    // routines.
    if (!owner.gameObject().ActiveInHierarchy() || owner.m_destroying) {
        Log::Error(fmt::format("Routine couldn't be started because the game object '{}' is inactive",
                               owner.gameObject().Name()));
        return {};
    }
    return m_scheduler.Start(owner, std::move(routine));
}

void Engine::ScheduleInvoke(Behaviour& owner, std::string_view method, double delay, double period) {
    // Looked up when scheduled, so a wrong name is logged here and not when the delay ends.
    // Methods that take an argument are refused.
    const MethodInfo* info = owner.Type().FindMethod(method);
    if (!info || info->arg != ArgKind::None) {
        Log::Error(fmt::format("Trying to Invoke method: {}.{} couldn't be called.", owner.Type().name, method));
        return;
    }
    if (period < 0) {
        Log::Error(fmt::format("InvokeRepeating of {}.{} needs a period above 0", owner.Type().name, method));
        return;
    }
    m_scheduler.Invoke(owner, *info, delay, period);
}

// ---- Objects ------------------------------------------------------------------------------

GameObject& Engine::Instantiate(const GameObject& source, Transform* parent) {
    return m_store.Instantiate(source, parent, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    const std::pair<Vector3, Quaternion> placement{position, rotation};
    return m_store.Instantiate(source, parent, &placement);
}

// ---- Scenes and templates -----------------------------------------------------------------

std::optional<std::filesystem::path> Engine::FindAsset(const std::filesystem::path& relative) const {
    // Data names resources by relative path; nothing may reach outside the data folders.
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    // Refuses ".." anywhere, even in "a/../b", which would stay inside the folder.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    // The first overlay with the file wins and replaces it whole; contents are not merged.
    for (const auto& dir : m_config.overlays)
        if (std::filesystem::is_regular_file(dir / relative)) return dir / relative;
    if (std::filesystem::is_regular_file(m_config.assets / relative)) return m_config.assets / relative;
    return std::nullopt;
}

std::shared_ptr<const void> Engine::CachedAsset(std::type_index type, const std::string& path,
                                                const std::function<std::shared_ptr<const void>()>& load) {
    // The type is part of the key, so one file read as two kinds of record has two entries.
    auto key = std::pair{type, path};
    if (auto it = m_assets.find(key); it != m_assets.end()) return it->second;
    // Stored only after loading: if load throws, nothing is cached and the next request tries
    // again.
    std::shared_ptr<const void> asset = load();
    m_assets.emplace(std::move(key), asset);
    return asset;
}

void Engine::UnloadUnusedAssets() {
    // A count of 1 means the cache is the sole holder. An asset held by another that is released
    // in this pass may stay until the next call.
    std::erase_if(m_assets, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::chrono::system_clock::time_point Engine::Now() const {
    return m_startedAt + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(m_clock.realtime));
}

void Engine::AdvanceWallClock(double seconds) {
    // Shifts the start instead of the clock: 10 s into a run, adding 3600 makes Now() the start
    // plus 3610 s while realtime stays 10, so no real-time wait comes due.
    m_startedAt += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

void Engine::LoadBuildList() {
    const auto file = FindAsset("Scenes/BuildList.json");
    // Without a list the engine still starts, with no scenes, and LoadScene refuses every index.
    if (!file) return;
    m_buildList = ReadBuildList(*file);
}

const std::string& Engine::ActiveSceneName() const {
    // Static, so that a reference can be returned before the first scene is loaded.
    static const std::string none;
    return m_sceneIndex >= 0 ? m_buildList[static_cast<std::size_t>(m_sceneIndex)] : none;
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        Log::Error(fmt::format("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                               buildIndex, m_buildList.size()));
        return false;
    }
    // A later request in the same frame replaces an earlier one.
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
    // LoadScene, called for its range check, has just set this; left in place, the scene would
    // load again at the frame's end.
    m_pendingScene.reset();
    ApplyScene(buildIndex);
}

const GameObject& Engine::LoadScenePrototype(int buildIndex) {
    assert(buildIndex >= 0 && buildIndex < static_cast<int>(m_buildList.size()) && "no such build index");
    const auto index = static_cast<std::size_t>(buildIndex);
    if (m_scenes.size() < m_buildList.size()) m_scenes.resize(m_buildList.size(), nullptr);
    if (m_scenes[index]) return *m_scenes[index];
    const std::string& name = m_buildList[index];
    const auto file = FindAsset("Scenes/" + name + ".json");
    if (!file) throw DataError(fmt::format("scene '{}' of the build list has no file Scenes/{}.json", name, name));
    // Read before the holder is created, so bad data leaves no half-filled prototype behind.
    std::vector<std::unique_ptr<GameObject>> built = ReadScene(*this, *file);
    // One tree, so that cloning it points references between the scene's roots at the copies.
    GameObject& holder = m_store.Create(name, nullptr, false);
    for (auto& root : built) m_store.Place(std::move(root), &holder.transform, false);
    m_scenes[index] = &holder;
    return holder;
}

void Engine::ApplyScene(int buildIndex) {
    // Read once and cloned on each load; bad data throws here and leaves the running scene as it was.
    std::unique_ptr<GameObject> copy = m_store.CloneTree(LoadScenePrototype(buildIndex));

    m_store.DestroyScene();

    // Set between the two scenes' callbacks: those of the old scene's teardown still see its name,
    // and Awake in the new one sees the new name.
    m_sceneIndex = buildIndex;
    std::vector<Ref<GameObject>> placed;
    // Detach takes the root out of the list, so the front moves on until none is left.
    while (!copy->transform.Children().empty()) {
        GameObject& root = *copy->transform.Children().front();
        placed.emplace_back(&root);
        m_store.Place(m_store.Detach(root), nullptr, true);
    }
    // A second pass, so that the first root's Awake already finds every other root in place. Refs
    // are kept because one root's Awake may destroy another.
    for (const auto& ref : placed)
        if (GameObject* o = ref.Get(); o && o->ActiveInHierarchy()) m_store.Activate(*o);
}

const GameObject* Engine::LoadTemplate(std::string_view path) {
    const std::string key(path);
    // Also finds paths stored as null, so a missing template is searched for once and a file added
    // later is not seen.
    if (auto it = m_templates.find(key); it != m_templates.end()) return it->second;
    const auto file = FindAsset("Resources/" + key + ".json");
    if (!file) {
        m_templates.emplace(key, nullptr);
        return nullptr;
    }
    std::unique_ptr<GameObject> prototype = ReadTemplate(*this, *file, key);
    GameObject& placed = m_store.Place(std::move(prototype), nullptr, false);
    // Reached only when reading succeeded; a bad template throws again at each request.
    m_templates.emplace(key, &placed);
    return &placed;
}

// ---- Facades ------------------------------------------------------------------------------

float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().GetClock().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().GetClock().realtime); }
// Moves once per frame, so it cannot time work within one. As a float it loses fineness in long
// runs: past 65536 s its steps are about 0.008 s.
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
        // Keeps bad data from throwing into game code. The failure is not cached, so each further
        // Load of the path reports it again.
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
