// Sections: routines; waits; delayed calls; posted work.

#include "platform/engine/Scheduler.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace kiko {

// Each entry is allocated on its own, so its address holds while m_routines grows. That matters
// because the routine's promise points at `state`, and Resume keeps a reference to the entry while
// the body may start more routines.
struct Scheduler::RoutineEntry {
    std::uint64_t id = 0;
    Ref<Behaviour> owner;
    Routine::Handle top;
    detail::RoutineState state;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
};

// These live by value in m_invokes, so scheduling a call can move them; no reference to one may be
// held across a behaviour's method. The heap refers to an entry by slot and serial.
struct Scheduler::InvokeEntry {
    Ref<Behaviour> owner;
    const MethodInfo* method = nullptr;
    double due = 0;
    double period = 0;
    std::int64_t stamp = 0;  // the frame it was scheduled in: it runs in a later one
    // Kept by a repeating call for its whole life, so on equal due times it stays ahead of calls
    // scheduled later.
    std::uint64_t order = 0;
    std::uint64_t serial = 0;
    bool used = false;
};

namespace {

// Removes `value` from an owner's small list of ids (order does not matter).
void EraseId(std::vector<std::uint32_t>& ids, std::uint32_t value) {
    // The last id fills the gap: erasing 4 from [4, 7, 9] leaves [9, 7]. A missing value changes
    // nothing.
    auto it = std::find(ids.begin(), ids.end(), value);
    if (it == ids.end()) return;
    *it = ids.back();
    ids.pop_back();
}

}  // namespace

Scheduler::Scheduler(const FrameClock& clock) : m_clock(clock) {}

Scheduler::~Scheduler() {
    for (RoutineEntry* e : m_routines) {
        // Finish has already destroyed the frame of an unused entry, so only used ones still have
        // a frame to destroy.
        if (e && e->used) e->top.destroy();
        delete e;
    }
}

// ---- Routines -------------------------------------------------------------------------------

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
    std::uint32_t slot;
    if (m_freeRoutines.empty()) {
        slot = static_cast<std::uint32_t>(m_routines.size());
        m_routines.push_back(new RoutineEntry);
    } else {
        slot = m_freeRoutines.back();
        m_freeRoutines.pop_back();
    }
    RoutineEntry& e = *m_routines[slot];
    // Ids are never reused, while slots are. A handle kept after its routine ended therefore
    // cannot match a later routine in the same slot.
    e.id = m_nextRoutineId++;
    e.owner = &owner;
    e.top = routine.Release();
    e.state = detail::RoutineState{};
    e.state.slot = slot;
    e.state.leaf = e.top;
    e.top.promise().state = &e.state;
    e.used = true;
    e.running = false;
    e.stopRequested = false;
    // Registered before the first resume, so that the body can already be found by Stop or
    // StopAll.
    owner.m_routineSlots.push_back(slot);
    const RoutineHandle handle{e.id};
    Resume(e);
    return handle;
}

// Continues at the leaf, but the entry ends only when the top frame is done, the routine failed,
// or a stop was requested while it ran. `running` makes Live refuse the entry and StopEntry
// postpone its work until the body suspends. The entry may be free on return.
void Scheduler::Resume(RoutineEntry& e) {
    e.state.wait = detail::WaitKind::None;
    e.state.until = nullptr;
    e.running = true;
    e.state.leaf.resume();
    e.running = false;
    if (e.top.done() || e.state.failed || e.stopRequested) Finish(e);
}

// Serials are handed out from 1, so 0 matches no queued wake; those left in the heaps and lists
// are dropped when they are reached. The slot becomes reusable last, once the frame is gone and
// the owner has forgotten it.
void Scheduler::Finish(RoutineEntry& e) {
    e.used = false;
    e.state.serial = 0;  // every wait of it in the structures is stale now
    e.top.destroy();
    e.top = {};
    if (Behaviour* owner = e.owner.Get()) EraseId(owner->m_routineSlots, e.state.slot);
    e.owner = nullptr;
    m_freeRoutines.push_back(e.state.slot);
}

void Scheduler::StopEntry(RoutineEntry& e) {
    // A routine that is running (it stopped itself, or deactivated its own object) ends when it
    // next suspends; its frame cannot be destroyed while it executes.
    if (e.running)
        e.stopRequested = true;
    else
        Finish(e);
}

// Only the owner's own routines are searched, so a handle of another behaviour or of an ended
// routine does nothing. The loop must end after StopEntry, since Finish changes the list being
// walked.
void Scheduler::Stop(Behaviour& owner, RoutineHandle handle) {
    for (std::uint32_t slot : owner.m_routineSlots) {
        RoutineEntry& e = *m_routines[slot];
        if (e.id == handle.id) {
            StopEntry(e);
            return;
        }
    }
}

void Scheduler::StopAll(Behaviour& owner) {
    // Back to front: Finish moves the last id into the place it frees, which is already visited.
    auto& slots = owner.m_routineSlots;
    for (std::size_t i = slots.size(); i-- > 0;) {
        // Destroying a frame runs the destructors of its locals, which may stop further routines
        // and shrink the list by more than one.
        if (i >= slots.size()) continue;
        RoutineEntry& e = *m_routines[slots[i]];
        if (!e.stopRequested) StopEntry(e);
    }
}

// ---- Waits ----------------------------------------------------------------------------------

void Scheduler::BeginWait(detail::RoutineState& state, detail::WaitKind kind, double seconds) {
    using detail::WaitKind;
    state.wait = kind;
    // The stamp counts physics steps for a physics wait and frames for the others; the matching
    // Run method must compare it with the same counter.
    state.stamp = kind == WaitKind::Physics ? m_clock.physicsSteps : m_clock.frameCount;
    state.due = (kind == WaitKind::Realtime   ? m_clock.realtime
                 : kind == WaitKind::Unscaled ? m_clock.runningTime
                                              : m_clock.time) +
                seconds;
    // A fresh serial for each wait makes any earlier wake of this routine stale.
    state.serial = m_nextSerial++;
    const RoutineEntry& e = *m_routines[state.slot];
    // The tie-breaking order is the routine's id, which is what lets ResumeAll restore the order
    // of starting.
    const Wake wake{state.due, e.id, state.slot, state.serial};
    switch (kind) {
        case WaitKind::Seconds:
            m_gameWaits.push_back(wake);
            std::push_heap(m_gameWaits.begin(), m_gameWaits.end(), Later{});
            break;
        case WaitKind::Realtime:
            m_realWaits.push_back(wake);
            std::push_heap(m_realWaits.begin(), m_realWaits.end(), Later{});
            break;
        case WaitKind::Unscaled:
            m_runningWaits.push_back(wake);
            std::push_heap(m_runningWaits.begin(), m_runningWaits.end(), Later{});
            break;
        case WaitKind::Frame: m_frameWaits.push_back(wake); break;
        case WaitKind::Until: m_untilWaits.push_back(wake); break;
        case WaitKind::Physics: m_physicsWaits.push_back(wake); break;
        case WaitKind::None: break;
    }
}

// Returns null when the entry was freed, has begun another wait since, or is executing now.
// Callers treat that as a wake to discard.
Scheduler::RoutineEntry* Scheduler::Live(std::uint32_t slot, std::uint64_t serial) const {
    RoutineEntry* e = m_routines[slot];
    return e->used && e->state.serial == serial && !e->running ? e : nullptr;
}

// Moves the ended waits from a heap to `out`, dropping stale ones. Waits begun this frame are put
// back only after the loop; returned inside it, they would come to the top again and it would
// never end. A wait of 0 seconds begun in frame 7 is put back in frame 7 and taken in frame 8.
void Scheduler::TakeDue(std::vector<Wake>& heap, double now, std::int64_t frame, std::vector<Wake>& out) {
    // A wait begun in this very frame ends in a later one, even when it is already due.
    const std::size_t deferredFrom = out.size();
    while (!heap.empty() && heap.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        const Wake w = heap.back();
        heap.pop_back();
        RoutineEntry* e = Live(w.slot, w.serial);
        if (!e) continue;
        out.push_back(w);
    }
    // Put back what began this frame.
    for (std::size_t i = out.size(); i-- > deferredFrom;) {
        const RoutineEntry* e = m_routines[out[i].slot];
        if (e->state.stamp < frame) continue;
        heap.push_back(out[i]);
        std::push_heap(heap.begin(), heap.end(), Later{});
        // The last element fills the gap. It was checked already, as the loop runs backwards, and
        // the lost order is restored by the sort in ResumeAll.
        out[i] = out.back();
        out.pop_back();
    }
}

// Compacts the list in place: `kept` never passes the element being read. With a stale wake, one
// from an earlier frame and one from this frame, the second goes to `out` and the third moves to
// index 0.
void Scheduler::TakeListed(std::vector<Wake>& list, std::int64_t stampNow, std::vector<Wake>& out) {
    std::size_t kept = 0;
    for (const Wake& w : list) {
        const RoutineEntry* e = Live(w.slot, w.serial);
        if (!e) continue;
        if (e->state.stamp < stampNow)
            out.push_back(w);
        else
            list[kept++] = w;
    }
    list.resize(kept);
}

void Scheduler::ResumeAll(std::vector<Wake>& woken) {
    // Routines wake in the order they were started, as one pass over them would.
    std::sort(woken.begin(), woken.end(), [](const Wake& a, const Wake& b) { return a.order < b.order; });
    for (const Wake& w : woken) {
        RoutineEntry* e = Live(w.slot, w.serial);  // an earlier one may have stopped it
        if (!e) continue;
        if (e->state.wait == detail::WaitKind::Until) {
            bool holds = false;
            if (!Guard([&] { holds = e->state.until(); })) {
                e->state.failed = true;
                Finish(*e);
                continue;
            }
            if (!holds) {
                // The wake returns with its old serial and stamp, so the condition is tested again
                // in the next frame.
                m_untilWaits.push_back(w);
                continue;
            }
        }
        Resume(*e);
    }
    // The runners share this list and append to it, so it must be left empty.
    woken.clear();
}

// Everything is collected before anything is resumed. Waits begun by the resumed bodies thus stay
// queued for a later call, and routines woken by different clocks still run in one common order of
// starting.
void Scheduler::RunFrameRoutines() {
    const std::int64_t frame = m_clock.frameCount;
    TakeDue(m_gameWaits, m_clock.time, frame, m_woken);
    TakeDue(m_realWaits, m_clock.realtime, frame, m_woken);
    TakeDue(m_runningWaits, m_clock.runningTime, frame, m_woken);
    TakeListed(m_frameWaits, frame, m_woken);
    TakeListed(m_untilWaits, frame, m_woken);
    ResumeAll(m_woken);
}

void Scheduler::RunPhysicsRoutines() {
    TakeListed(m_physicsWaits, m_clock.physicsSteps, m_woken);
    ResumeAll(m_woken);
}

// ---- Delayed calls ----------------------------------------------------------------------------

void Scheduler::Invoke(Behaviour& owner, const MethodInfo& method, double delay, double period) {
    std::uint32_t slot;
    if (m_freeInvokes.empty()) {
        slot = static_cast<std::uint32_t>(m_invokes.size());
        m_invokes.emplace_back();
    } else {
        slot = m_freeInvokes.back();
        m_freeInvokes.pop_back();
    }
    InvokeEntry& e = m_invokes[slot];
    // A negative delay counts as 0, and even then the stamp holds the call back until a later
    // frame. A period of 0 or less means a single call. The method is kept by address and must
    // outlive the entry.
    e = InvokeEntry{&owner, &method, m_clock.time + std::max(0.0, delay), period, m_clock.frameCount,
                    m_nextInvokeOrder++, m_nextSerial++, true};
    owner.m_invokeSlots.push_back(slot);
    m_invokeHeap.push_back(Wake{e.due, e.order, slot, e.serial});
    std::push_heap(m_invokeHeap.begin(), m_invokeHeap.end(), Later{});
}

// The wake stays in the heap; RunInvokes skips it because the serial no longer matches.
void Scheduler::FreeInvoke(std::uint32_t slot) {
    InvokeEntry& e = m_invokes[slot];
    if (Behaviour* owner = e.owner.Get()) EraseId(owner->m_invokeSlots, slot);
    e.used = false;
    e.serial = 0;
    e.owner = nullptr;
    m_freeInvokes.push_back(slot);
}

void Scheduler::CancelInvoke(Behaviour& owner, std::string_view method) {
    auto& slots = owner.m_invokeSlots;
    // Back to front, because FreeInvoke moves the last id, already visited, into the freed place.
    for (std::size_t i = slots.size(); i-- > 0;) {
        const std::uint32_t slot = slots[i];
        if (method.empty() || m_invokes[slot].method->name == method) FreeInvoke(slot);
    }
}

// A single call is freed before it runs, so it no longer counts during its own execution; a
// repeating one does.
bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(owner.m_invokeSlots.begin(), owner.m_invokeSlots.end(), [&](std::uint32_t slot) {
        return method.empty() || m_invokes[slot].method->name == method;
    });
}

// Due calls are first moved out of the heap, so that whatever they schedule cannot join this pass.
void Scheduler::RunInvokes() {
    const std::int64_t frame = m_clock.frameCount;
    std::vector<Wake>& due = m_invokesDue;
    while (!m_invokeHeap.empty() && m_invokeHeap.front().due <= m_clock.time + kTimeEpsilon) {
        std::pop_heap(m_invokeHeap.begin(), m_invokeHeap.end(), Later{});
        due.push_back(m_invokeHeap.back());
        m_invokeHeap.pop_back();
    }
    // The heap gave them by due time, ties by scheduling order; calls scheduled in this frame
    // wait for the next one.
    std::size_t deferred = 0;
    for (const Wake& w : due) {
        InvokeEntry& e = m_invokes[w.slot];
        // Cancelled, possibly by a call made earlier in this pass.
        if (!e.used || e.serial != w.serial) continue;
        Behaviour* owner = e.owner.Get();
        if (!owner) {
            FreeInvoke(w.slot);
            continue;
        }
        if (e.stamp >= frame) {
            due[deferred++] = w;
            continue;
        }
        const MethodInfo* method = e.method;
        if (e.period > 0) {
            // Counted from the previous due time, not from now, so the rhythm does not drift. With
            // period 0.1, due 1.0 and time 1.35, it runs once and is next due at 1.1, so it
            // catches up by one call a frame.
            e.due += e.period;
            m_invokeHeap.push_back(Wake{e.due, e.order, w.slot, e.serial});
            std::push_heap(m_invokeHeap.begin(), m_invokeHeap.end(), Later{});
        } else {
            // Freed before the call, which may then reuse the slot.
            FreeInvoke(w.slot);
        }
        // The call may schedule, cancel or destroy anything; `e` and `owner` are not touched after it.
        Guard([&] { method->call(*owner, MethodArg{}); }, {owner->Type().name, method->name});
    }
    for (std::size_t i = 0; i < deferred; ++i) {
        m_invokeHeap.push_back(due[i]);
        std::push_heap(m_invokeHeap.begin(), m_invokeHeap.end(), Later{});
    }
    due.clear();
}

// ---- Posted work ------------------------------------------------------------------------------

void Scheduler::Post(std::function<void()> work) {
    const std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(work));
    m_anyPosted.store(true, std::memory_order_release);
}

void Scheduler::RunPosted() {
    if (!m_anyPosted.load(std::memory_order_acquire)) return;
    {
        const std::lock_guard<std::mutex> lock(m_postedMutex);
        // Swapped under the lock but run outside it, so work may itself call Post; what it adds
        // runs in the next RunPosted.
        std::swap(m_posted, m_postedScratch);
        m_anyPosted.store(false, std::memory_order_relaxed);
    }
    for (auto& work : m_postedScratch) Guard(work);
    m_postedScratch.clear();
}

void Scheduler::PostAfter(double realSeconds, std::function<void()> work) {
    // Reversed, since the standard heap keeps its largest element in front: this way it is the
    // soonest, ties in posting order. RunTimed must use the same comparison.
    auto later = [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; };
    m_timed.push_back(Timed{m_clock.realtime + std::max(0.0, realSeconds), m_timedOrder++, std::move(work)});
    std::push_heap(m_timed.begin(), m_timed.end(), later);
}

void Scheduler::RunTimed() {
    auto later = [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; };
    // All due work is taken out before any runs, so work that posts itself again with no delay
    // waits for the next call instead of looping here.
    while (!m_timed.empty() && m_timed.front().due <= m_clock.realtime + kTimeEpsilon) {
        std::pop_heap(m_timed.begin(), m_timed.end(), later);
        m_timedDue.push_back(std::move(m_timed.back()));
        m_timed.pop_back();
    }
    for (Timed& w : m_timedDue) Guard(w.run);
    m_timedDue.clear();
}

}  // namespace kiko
