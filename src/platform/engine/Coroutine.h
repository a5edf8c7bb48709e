#pragma once
// The coroutine library under one name, kiko::coro: the standard <coroutine>, or
// <experimental/coroutine> where the standard library has only that (Emscripten's libc++).

#if __has_include(<coroutine>)
#include <coroutine>
namespace kiko::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace kiko::coro
#else
#include <experimental/coroutine>
namespace kiko::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace kiko::coro
#endif
