#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   Routine Fade() { co_await WaitForSeconds(1); ... }
//   StartRoutine(Fade());
//
// The body runs synchronously up to its first wait. Waits:
//   WaitForSeconds(s)          game time; frozen at time scale 0; 0 s resumes in the next frame
//   WaitForSecondsRealtime(s)  real time; runs on at time scale 0
//   WaitForSecondsUnscaled(s)  real time that a stop of game time (GameTimeStop.h) holds; slow
//                              motion does not stretch it
//   NextFrame()                the next frame, after Update
//   NextPhysicsStep()          the next physics step, after its simulation and callbacks
//   WaitUntil(pred)            the first frame (after Update) in which pred() holds; no wait if it holds now
//   co_await OtherRoutine()    runs the other routine to its end
// Write routines as member functions or free functions taking arguments by value; a capturing
// coroutine lambda dangles once the lambda object is gone.

#include "platform/engine/Coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kiko {

class Behaviour;

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, Realtime, Unscaled, Frame, Physics, Until };

/// What a running routine waits for; one per started routine, shared by its nested routines.
struct RoutineState {
    WaitKind wait = WaitKind::None;
    double due = 0;              // game or real time at which a timed wait ends
    std::int64_t stamp = 0;      // frame (or physics step) in which the wait began
    std::function<bool()> until;
    coro::coroutine_handle<> leaf;  // innermost frame: the one to resume
    std::uint32_t slot = 0;        // the scheduler's entry
    std::uint64_t serial = 0;      // identifies the current wait; 0 when there is none
    bool failed = false;
};

/// Records a wait of `kind` with the running engine's scheduler.
void BeginWait(RoutineState& state, WaitKind kind, double seconds);

}  // namespace detail

/// The return type of a timed routine. Owns its coroutine frame; move-only.
class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            FinalAwaiter() = default;
            [[nodiscard]] bool await_ready() const noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(m_handle, {}); }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it as a nested routine of the awaiting one.
    [[nodiscard]] bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Base of the timed waits: records the wait in the awaiting routine's state.
class TimedWait {
public:
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(*h.promise().state, m_kind, m_seconds); }
    void await_resume() const noexcept {}

protected:
    TimedWait(detail::WaitKind kind, double seconds) : m_kind(kind), m_seconds(seconds) {}

private:
    detail::WaitKind m_kind;
    double m_seconds;
};

/// Waits `seconds` of game time (scaled; stops at time scale 0).
class WaitForSeconds : public TimedWait {
public:
    explicit WaitForSeconds(double seconds) : TimedWait(detail::WaitKind::Seconds, seconds) {}
};

/// Waits `seconds` of real time (unaffected by the time scale).
class WaitForSecondsRealtime : public TimedWait {
public:
    explicit WaitForSecondsRealtime(double seconds) : TimedWait(detail::WaitKind::Realtime, seconds) {}
};

/// Waits `seconds` of real time counted only in frames in which no GameTimeStop is held (a
/// countdown the player reads: it stands while a dialog or menu stops the game, and slow motion
/// does not stretch it).
class WaitForSecondsUnscaled : public TimedWait {
public:
    explicit WaitForSecondsUnscaled(double seconds) : TimedWait(detail::WaitKind::Unscaled, seconds) {}
};

/// Waits until the next frame.
class NextFrame : public TimedWait {
public:
    NextFrame() : TimedWait(detail::WaitKind::Frame, 0) {}
};

/// Waits until the next physics step (none happen at time scale 0).
class NextPhysicsStep : public TimedWait {
public:
    NextPhysicsStep() : TimedWait(detail::WaitKind::Physics, 0) {}
};

/// Waits until `predicate` holds, checked once a frame after Update; no wait when it holds already.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> predicate) : m_predicate(std::move(predicate)) {}
    [[nodiscard]] bool await_ready() const { return m_predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::function<bool()> m_predicate;
};

/// Identifies a started routine for `Behaviour::StopRoutine`; empty when the start was refused.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace kiko
