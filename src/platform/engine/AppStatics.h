#pragma once
// The game keeps some state in static members (switches, pending flags, states): it lasts as long
// as the app, and one engine is one run of the app. Each group of such statics registers here, and
// every engine starts by putting them back to their values at process start, so that a second
// engine in one process (a test after another, a benchmark's rounds) starts as a fresh app does.

#include <functional>
#include <tuple>

namespace kiko {

struct AppStatics {
    /// Runs `reset` at the start of every engine, before anything of it runs. Returns true (for
    /// the initialiser of a static).
    static bool OnAppStart(std::function<void()> reset);
    /// Keeps the values `statics` hold now and puts them back at the start of every engine. Called
    /// from a static initialiser, it keeps the values the statics were initialised with (constant
    /// ones, or ones defined earlier in the same source file).
    template <class... T>
    static bool Keep(T&... statics) {
        return OnAppStart([&statics..., initial = std::tuple<T...>(statics...)] { std::tie(statics...) = initial; });
    }
    /// Runs every registered reset, in the order of registration (the engine's constructor).
    static void ResetAll();
};

}  // namespace kiko

#define KIKO_APP_STATICS_JOIN2(a, b) a##b
#define KIKO_APP_STATICS_JOIN(a, b) KIKO_APP_STATICS_JOIN2(a, b)
/// In a source file: the statics named are put back to their initial values at every engine's start.
#define KIKO_APP_STATICS(...)                                                                    \
    static const bool KIKO_APP_STATICS_JOIN(kikoAppStatics_, __LINE__) [[maybe_unused]] = \
        ::kiko::AppStatics::Keep(__VA_ARGS__)
/// In a source file: `reset` (a callable) runs at every engine's start.
#define KIKO_AT_APP_START(reset)                                                                 \
    static const bool KIKO_APP_STATICS_JOIN(kikoAppStart_, __LINE__) [[maybe_unused]] = \
        ::kiko::AppStatics::OnAppStart(reset)
