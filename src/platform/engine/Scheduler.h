#pragma once
// The engine's scheduler: timed routines, delayed calls by name, work posted from other threads
// and work posted for a moment of real time. Every kind of wait sits in a structure ordered by
// when it ends (game time, real time) or in a list for the next frame or physics step, so a
// frame costs what wakes in it, not what waits. Routines and delayed calls are owned by a
// behaviour; each behaviour keeps the ids of its own, so stopping them costs what it owns.
//
// Called by the engine at fixed points of the frame (see Engine.h); by behaviours through their
// StartRoutine/Invoke family; by the routine awaitables through BeginWait.

#include "platform/engine/Clock.h"
#include "platform/engine/Routine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace kiko {

class Behaviour;
struct MethodInfo;

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock);
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    /// Destroys the frames of routines that never ended.
    ~Scheduler();

    // ---- Routines
    /// Runs `routine`'s body up to its first wait; the handle is empty when it ended at once.
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(Behaviour& owner, RoutineHandle handle);
    void StopAll(Behaviour& owner);
    /// Records a wait that the routine of `state` begins now.
    void BeginWait(detail::RoutineState& state, detail::WaitKind kind, double seconds);
    /// Resumes the routines whose waits of a frame (timed, next frame, until) have ended.
    void RunFrameRoutines();
    /// Resumes the routines waiting for a physics step; called in each step.
    void RunPhysicsRoutines();

    // ---- Delayed calls (game time)
    void Invoke(Behaviour& owner, const MethodInfo& method, double delay, double period);
    /// Cancels `owner`'s delayed calls of `method` (all of them when empty).
    void CancelInvoke(Behaviour& owner, std::string_view method);
    [[nodiscard]] bool IsInvoking(const Behaviour& owner, std::string_view method) const;
    /// Runs the delayed calls that are due, by due time (ties in the order they were scheduled).
    void RunInvokes();

    // ---- Posted work
    /// Queues work for the next frame's start; any thread.
    void Post(std::function<void()> work);
    void RunPosted();
    /// Queues work for the first frame at or after `realSeconds` from now; main thread.
    void PostAfter(double realSeconds, std::function<void()> work);
    void RunTimed();

private:
    struct RoutineEntry;
    struct InvokeEntry;
    // A wait in an ordered structure: valid while its entry's serial still matches.
    struct Wake {
        double due;
        std::uint64_t order;  // ties: earlier first
        std::uint32_t slot;
        std::uint64_t serial;
    };
    struct Later {
        [[nodiscard]] bool operator()(const Wake& a, const Wake& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    struct Timed {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };

    RoutineEntry* Live(std::uint32_t slot, std::uint64_t serial) const;
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void StopEntry(RoutineEntry& entry);
    void TakeDue(std::vector<Wake>& heap, double now, std::int64_t frame, std::vector<Wake>& out);
    void TakeListed(std::vector<Wake>& list, std::int64_t stampNow, std::vector<Wake>& out);
    void ResumeAll(std::vector<Wake>& woken);
    void FreeInvoke(std::uint32_t slot);

    const FrameClock& m_clock;

    std::vector<RoutineEntry*> m_routines;  // by slot; null where free
    std::vector<std::uint32_t> m_freeRoutines;
    std::uint64_t m_nextRoutineId = 1;
    std::uint64_t m_nextSerial = 1;
    std::vector<Wake> m_gameWaits;  // heaps by due time
    std::vector<Wake> m_realWaits;
    std::vector<Wake> m_runningWaits;  // by FrameClock::runningTime
    std::vector<Wake> m_frameWaits;  // next frame, and WaitUntil (checked once a frame)
    std::vector<Wake> m_untilWaits;
    std::vector<Wake> m_physicsWaits;
    std::vector<Wake> m_woken;  // scratch

    std::vector<InvokeEntry> m_invokes;  // by slot
    std::vector<std::uint32_t> m_freeInvokes;
    std::vector<Wake> m_invokeHeap;
    std::vector<Wake> m_invokesDue;  // scratch
    std::uint64_t m_nextInvokeOrder = 0;

    std::mutex m_postedMutex;
    std::atomic<bool> m_anyPosted{false};
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_postedScratch;
    std::vector<Timed> m_timed;  // heap by due time
    std::vector<Timed> m_timedDue;
    std::uint64_t m_timedOrder = 0;
};

}  // namespace kiko
