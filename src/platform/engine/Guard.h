#pragma once
// The one guard around every call from the engine into game code (life and frame callbacks,
// routine bodies and their predicates, delayed calls, posted work, systems): whatever escapes
// the call is logged as one error line and ends only that call. A use of a destroyed or unset
// reference reads "MissingReference: the Text of 'Title' was destroyed (in LevelManager.Update)".

#include <exception>
#include <string_view>

namespace kiko {

/// What the guarded call was, for the error line: a component type's name and the callback
/// ("LevelManager", "Update"); both empty for calls that are not a component's.
struct GuardContext {
    std::string_view type;
    std::string_view callback;
};

/// Logs the exception being handled (call only inside a catch block).
void ReportException(const GuardContext& context) noexcept;

/// Runs `call`; returns false when something escaped it (and was logged).
template <class F>
bool Guard(F&& call, const GuardContext& context = {}) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        ReportException(context);
        return false;
    }
}

}  // namespace kiko
