#pragma once
// The engine: the frame loop on a virtual or wall clock, time, the paused app, scenes, templates
// and resources, and the services other platform layers attach to it. It composes the object
// store (the tree and lifetimes, ObjectStore.h) and the scheduler (routines, delayed calls,
// posted work, Scheduler.h). One engine runs at a time; game code reaches it through the static
// facades (GameObject::Find, Time, SceneManager, Resources, PlayerPrefs) or Engine::Current().
//
// One frame, in order:
//   work posted from other threads → (while the app is paused: work posted for a real-time
//   moment that has come, drawing systems, and nothing else) → calls into game code that the
//   platform raised while the app was paused → Start of newly enabled components → work posted
//   for a real-time moment that has come → input systems → physics steps (each: FixedUpdate,
//   simulation systems, routines waiting for a physics step) → Update → due routines, then due
//   delayed calls → navigation systems → animation systems → LateUpdate → end of frame (due and deferred destroys,
//   then a pending scene load, then the preference store's commit) → drawing pass (OnGUI, then
//   drawing systems).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GameTimeStop.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Types.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kiko {

class PrefsStore;

/// Where the engine finds its data and keeps the player's.
struct EngineConfig {
    /// The shipped data folder (holds Scenes/ and Resources/).
    std::filesystem::path assets;
    /// Folders searched before `assets`, in order (resources and settings found there win).
    std::vector<std::filesystem::path> overlays;
    /// The preference store's file; empty: no store (reads give defaults, writes are refused).
    std::filesystem::path prefsFile;
    /// The player's profile folder, where layers keep their files; empty: nothing is kept on disk.
    std::filesystem::path profile;
    /// A device profile (JSON) that overrides what the host reports; empty: the host's own values.
    std::filesystem::path deviceProfile;
};

/// Why the app is paused: the player is away (switched to another app, the window minimised), or
/// the platform covers the app (a full-screen ad, the advertiser's page it opened). The app runs
/// again when no reason is left.
enum class PauseReason { Player, Ad };

/// Points in the frame where other platform layers run their systems.
enum class FramePhase { Input, PhysicsSimulation, Navigation, Animation, Draw };

/// A service other layers keep per engine (physics world, input state, ...); made on first use
/// by `Engine::Service<T>()` and destroyed after every object is gone.
class EngineService {
public:
    EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;
    virtual ~EngineService() = default;

    /// The app was paused or resumed, after the components heard of it.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// One reason to pause the app began or ended (whether or not the app's pause changed).
    virtual void OnPauseReason(PauseReason /*reason*/, bool /*held*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    /// Quits: destroys every object (OnDisable, OnDestroy), then the services, and commits the store.
    ~Engine();

    /// The running engine; asserts that there is one.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool Running();

    [[nodiscard]] const EngineConfig& Config() const { return m_config; }

    // ---- Frames and time
    /// Runs one frame that took `realSeconds` of real time.
    void Frame(double realSeconds);
    /// Runs frames of `realSeconds` each until `seconds` of real time have passed.
    void RunFor(double seconds, double realSeconds);

    using Clock = FrameClock;
    [[nodiscard]] const Clock& GetClock() const { return m_clock; }
    /// The pace of game time while no GameTimeStop holds it (1 normal, below 1 slow motion, 0
    /// stopped by whoever set it); the clock's timeScale reads 0 while a stop is held.
    void SetTimeScale(double scale);
    [[nodiscard]] double BaseTimeScale() const { return m_baseTimeScale; }
    /// How many GameTimeStops hold game time.
    [[nodiscard]] int TimeStops() const { return m_timeStops; }
    /// For GameTimeStop: one more (+1) or one fewer (-1) stop held.
    void CountTimeStop(int delta);
    /// Work outside the engine (a network transfer, a sound device playing) began or ended, on any
    /// thread. While some is under way, frames take at least their real duration on the wall
    /// clock, so that the work's time-outs and the game's real-time waits on it mean what they
    /// say; otherwise headless frames run as fast as they can.
    void BeginOutsideWork() { m_outsideWork.fetch_add(1); }
    void EndOutsideWork() { m_outsideWork.fetch_sub(1); }
    /// The wall-clock date and time: the host's clock when the engine started, advanced by the
    /// engine's real time (so headless runs keep dates in step with the virtual clock).
    [[nodiscard]] std::chrono::system_clock::time_point Now() const;
    /// Moves the wall clock on by `seconds` without running frames: the player was away while the
    /// app did not run. Real time and game time stay where they are.
    void AdvanceWallClock(double seconds);

    // ---- Objects
    /// Clones `source` (a template prototype or a scene object) under `parent` (nullptr: a root).
    /// The clone of the root is named source name + "(Clone)"; the clones' Awake and OnEnable
    /// run before this returns.
    GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Destroys `object` (a GameObject, Transform's object or component) at the end of the frame,
    /// or `delay` seconds of game time later.
    void Destroy(Object* object, double delay = 0) { m_store.Destroy(object, delay); }
    /// Destroys now, running OnDisable and OnDestroy.
    void DestroyImmediate(Object* object) { m_store.DestroyImmediate(object); }
    /// Keeps a root object (or the root of `object`) across scene loads.
    void DontDestroyOnLoad(GameObject& object) { m_store.DontDestroyOnLoad(object); }

    /// The scene's root objects (including persistent ones) in order.
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_store.Roots(); }
    /// An object by slash path from the roots, active or not ("Canvas/Panel/Play").
    [[nodiscard]] GameObject* FindPath(std::string_view path) const { return m_store.FindPath(path); }
    /// Visits every object of the scene in hierarchy order (active or not); return false to stop.
    template <class F>
    void ForEachObject(F&& visit) const {
        detail::VisitObjects(m_store.Roots(), visit);
    }
    /// The first active component of type T, in hierarchy order.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const;

    // ---- Scenes
    /// Scene names from the build list, by build index.
    [[nodiscard]] const std::vector<std::string>& BuildList() const { return m_buildList; }
    /// Asks for a scene by build index or name; it replaces the current one at the frame's end.
    /// Returns false (with an error line) when there is no such scene.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    /// Loads a scene right away (start-up and tests); throws DataError on bad data.
    void LoadSceneNow(int buildIndex);
    /// The prototype of the scene at `buildIndex` (a valid index): its roots, in order, under one
    /// object named after the scene, outside the scene. Read from its file on first use and kept,
    /// so that a load clones it instead of reading the file again; throws DataError on bad data.
    const GameObject& LoadScenePrototype(int buildIndex);
    [[nodiscard]] int ActiveSceneIndex() const { return m_sceneIndex; }
    [[nodiscard]] const std::string& ActiveSceneName() const;

    // ---- Templates and resources
    /// The prototype of the template at resource path `path` ("Menus/MainMenu"), loaded on first
    /// use and kept; nullptr when there is no such resource. Throws DataError on bad data.
    const GameObject* LoadTemplate(std::string_view path);
    /// The file for `relative` under the overlays or the assets folder, or nothing.
    [[nodiscard]] std::optional<std::filesystem::path> FindAsset(const std::filesystem::path& relative) const;
    /// A cached asset record of type `type` at asset path `path`; loads it with `load` on first use.
    std::shared_ptr<const void> CachedAsset(std::type_index type, const std::string& path,
                                            const std::function<std::shared_ptr<const void>()>& load);
    /// Forgets the cached assets that no field holds any more; they are read again when named.
    void UnloadUnusedAssets();

    // ---- Services and systems
    template <class T>
    T& Service();
    /// Adds a system to a frame phase; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(int id);

    /// Queues `work` to run on the main thread at the start of the next frame, before Start; safe
    /// to call from any thread (worker threads report their results this way). It runs while the
    /// app is paused too.
    void Post(std::function<void()> work) { m_scheduler.Post(std::move(work)); }
    /// Runs `work` on the main thread in the first frame that begins `realSeconds` of real time
    /// from now or later (0: the next frame), after Start and before the input systems; never
    /// inside the call. Work due in the same frame runs by due time, then in the order posted;
    /// work posted meanwhile waits for a later frame; it runs while the app is paused too. Main
    /// thread only.
    void PostAfter(double realSeconds, std::function<void()> work) {
        m_scheduler.PostAfter(realSeconds, std::move(work));
    }

    // ---- Application events
    /// Begins or ends one reason to pause the app. When the app goes from running to paused, or
    /// back when the last reason ends, every active component and then every service hears
    /// OnApplicationPause; pausing commits the store. While the app is paused the game loop
    /// stands still (see the frame order above), and calls into the game wait for the resume.
    void SetPaused(bool paused, PauseReason reason = PauseReason::Player);
    void SetFocused(bool focused);
    [[nodiscard]] bool Paused() const { return m_paused; }
    [[nodiscard]] bool Paused(PauseReason reason) const { return m_pauseReasons[static_cast<int>(reason)]; }
    /// A call from platform work into game code (an SDK's callback): runs now, or, while the app
    /// is paused (and until the calls held then have run), in order at the start of the first
    /// frame after the resume.
    void CallGame(std::function<void()> call);

    /// The preference store, or nullptr when the engine runs without one.
    [[nodiscard]] PrefsStore* Prefs() const { return m_prefs.get(); }
    /// Calls `closing` from the destructor with the store after its last commit (every object and
    /// service gone), so that the owner of the run learns whether everything was saved.
    void OnPrefsClosing(std::function<void(const PrefsStore&)> closing) { m_prefsClosing = std::move(closing); }

    /// Data errors met while the game ran (bad template loaded at run time, ...), oldest first.
    [[nodiscard]] const std::vector<std::string>& DataErrors() const { return m_dataErrors; }
    void ReportDataError(const std::string& message);

    /// Runs `callback`, logging whatever escapes it.
    template <class F>
    void Guard(F&& callback) {
        kiko::Guard(std::forward<F>(callback));
    }

    // ---- For Behaviour and GameObject
    RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutine(Behaviour& owner, RoutineHandle handle) { m_scheduler.Stop(owner, handle); }
    void StopAllRoutines(Behaviour& owner) { m_scheduler.StopAll(owner); }
    void ScheduleInvoke(Behaviour& owner, std::string_view method, double delay, double period);
    void CancelInvoke(Behaviour& owner, std::string_view method) { m_scheduler.CancelInvoke(owner, method); }
    [[nodiscard]] bool IsInvoking(const Behaviour& owner, std::string_view method) const {
        return m_scheduler.IsInvoking(owner, method);
    }
    void SetActive(GameObject& object, bool active) { m_store.SetActive(object, active); }
    void SetEnabled(Behaviour& component, bool enabled) { m_store.SetEnabled(component, enabled); }
    Behaviour& Attach(GameObject& object, std::unique_ptr<Behaviour> component) {
        return m_store.Attach(object, std::move(component));
    }
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
        m_store.SetParent(child, parent, worldPositionStays);
    }
    GameObject& CreateObject(std::string name, Transform* parent, bool inScene) {
        return m_store.Create(std::move(name), parent, inScene);
    }
    /// The scheduler, for the routine awaitables.
    [[nodiscard]] Scheduler& GetScheduler() { return m_scheduler; }

    // ---- For the scene and template reader
    /// A copy of `source`'s tree outside the scene, with references into it pointed at the copy.
    [[nodiscard]] std::unique_ptr<GameObject> CloneTree(const GameObject& source) { return m_store.CloneTree(source); }
    /// Puts a tree outside the scene under `parent` (or among the prototypes); no callbacks run.
    GameObject& AdoptPrototype(std::unique_ptr<GameObject> tree, Transform* parent) {
        return m_store.Place(std::move(tree), parent, false);
    }
    /// Takes an object out of its parent or root list, handing over its ownership.
    [[nodiscard]] std::unique_ptr<GameObject> Detach(GameObject& object) { return m_store.Detach(object); }

private:
    struct SystemEntry;

    void RunPhysicsSteps();
    void RunSystems(FramePhase phase);
    void RunHeldCalls();
    void EndOfFrame();
    void ApplyScene(int buildIndex);
    void LoadBuildList();
    static std::size_t NextServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NextServiceSlot();
        return slot;
    }

    EngineConfig m_config;
    Clock m_clock;
    double m_baseTimeScale = 1;
    int m_timeStops = 0;
    std::chrono::system_clock::time_point m_startedAt = std::chrono::system_clock::now();
    std::atomic<int> m_outsideWork{0};
    std::chrono::steady_clock::time_point m_lastFrameWall = std::chrono::steady_clock::now();
    double m_fixedAccumulator = 0;
    bool m_paused = false;
    std::array<bool, 2> m_pauseReasons{};  // by PauseReason
    std::vector<std::function<void()>> m_heldCalls;  // raised while paused, in order
    std::vector<std::function<void()>> m_heldScratch;

    Scheduler m_scheduler{m_clock};                // outlives the store, whose teardown stops routines
    ObjectStore m_store{m_scheduler, m_clock};

    std::vector<std::string> m_buildList;
    int m_sceneIndex = -1;
    std::optional<int> m_pendingScene;
    std::vector<GameObject*> m_scenes;  // scene prototypes by build index (null: not read yet)
    std::unordered_map<std::string, GameObject*> m_templates;  // resource path → prototype (or null)
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> m_assets;

    std::vector<std::unique_ptr<EngineService>> m_services;  // by type slot; null where not made
    std::vector<std::size_t> m_serviceOrder;                 // their slots in the order made
    std::vector<std::unique_ptr<SystemEntry>> m_systems;
    int m_nextSystemId = 1;

    std::unique_ptr<PrefsStore> m_prefs;
    std::function<void(const PrefsStore&)> m_prefsClosing;
    std::vector<std::string> m_dataErrors;
};

namespace detail {
/// The running engine's clock, for the inline time facades.
inline const FrameClock* g_clock = nullptr;
}  // namespace detail

// ---- Static facades ---------------------------------------------------------------------

/// The clock of the running engine, in seconds.
struct Time {
    /// Scaled duration of this frame (the physics step inside FixedUpdate).
    [[nodiscard]] static float deltaTime() {
        const FrameClock& c = *detail::g_clock;
        return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
    }
    [[nodiscard]] static float unscaledDeltaTime();
    /// Game time at the start of this frame (inside FixedUpdate: the physics step's time).
    [[nodiscard]] static float time() {
        const FrameClock& c = *detail::g_clock;
        return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
    }
    [[nodiscard]] static float unscaledTime();
    [[nodiscard]] static float realtimeSinceStartup();
    /// The pace in force: 0 while a GameTimeStop holds game time.
    [[nodiscard]] static float timeScale();
    /// Sets the pace of game time for when no stop holds it (see Engine::SetTimeScale).
    static void SetTimeScale(float scale);
    [[nodiscard]] static float fixedDeltaTime();
    [[nodiscard]] static std::int64_t frameCount();
};

/// Scene loading by build index or name.
struct SceneManager {
    static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
    static bool LoadScene(std::string_view name) { return Engine::Current().LoadScene(name); }
    [[nodiscard]] static int ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
    [[nodiscard]] static const std::string& ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
    [[nodiscard]] static int SceneCountInBuildSettings() {
        return static_cast<int>(Engine::Current().BuildList().size());
    }
};

/// Dates and times of day on the running engine's clock (see Engine::Now).
struct DateTime {
    using TimePoint = std::chrono::system_clock::time_point;
    [[nodiscard]] static TimePoint Now() { return Engine::Current().Now(); }
    /// The same instant; kept apart so code says which it means.
    [[nodiscard]] static TimePoint UtcNow() { return Engine::Current().Now(); }
};

/// Templates by resource path.
struct Resources {
    /// The template prototype at `path`, or nullptr (a bad template is reported and reads as null).
    [[nodiscard]] static const GameObject* Load(std::string_view path);
    /// Releases the loaded assets that nothing uses.
    static void UnloadUnusedAssets() { Engine::Current().UnloadUnusedAssets(); }
};

/// Object creation and destruction on the running engine.
GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
/// As above for a template that may be missing: throws MissingReference when `source` is null.
GameObject& Instantiate(const GameObject* source, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Clones the object of `component` and returns the clone's matching component.
template <class T>
    requires std::is_base_of_v<Behaviour, T>
T& Instantiate(const T& component, Transform* parent = nullptr) {
    GameObject& clone = Instantiate(component.gameObject(), parent);
    const auto& components = component.gameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &component) return static_cast<T&>(*clone.Components()[i]);
    throw MissingReference("component is not on its object");
}
void Destroy(Object* object, double delay = 0);
inline void Destroy(Object& object, double delay = 0) { Destroy(&object, delay); }
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject& object);
template <class T>
[[nodiscard]] T* FindObjectOfType() {
    return Engine::Current().FindObjectOfType<T>();
}
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType() {
    return Engine::Current().FindObjectsOfType<T>();
}

// ---- Templates --------------------------------------------------------------------------

template <class T>
T* Engine::FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!o.ActiveInHierarchy()) return true;
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
        if (o.ActiveInHierarchy())
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T& Engine::Service() {
    static_assert(std::is_base_of_v<EngineService, T>);
    const std::size_t slot = ServiceSlot<T>();
    if (slot < m_services.size() && m_services[slot]) return static_cast<T&>(*m_services[slot]);
    if (slot >= m_services.size()) m_services.resize(slot + 1);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    m_serviceOrder.push_back(slot);
    m_services[slot] = std::move(service);
    return ref;
}

}  // namespace kiko
