#include "platform/engine/Routine.h"

#include "platform/engine/Guard.h"

#include <string>

namespace kiko {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine hands control back to the routine that awaited it, unless it failed:
    // then the whole chain ends.
    if (p.continuation && p.state && !p.state->failed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    ReportException({});
    if (state) state->failed = true;
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = m_handle.promise();
    child.continuation = parent;
    child.state = parent.promise().state;
    child.state->leaf = m_handle;
    return m_handle;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    detail::RoutineState& state = *h.promise().state;
    detail::BeginWait(state, detail::WaitKind::Until, 0);
    state.until = std::move(m_predicate);
}

}  // namespace kiko
