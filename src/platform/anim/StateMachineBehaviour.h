#pragma once
// State handlers: code attached to states of an animator controller, called as an animator
// enters a state, stays in it and leaves it (the order is Animator's). A handler type derives
// from StateMachineBehaviour, overrides the callbacks it needs and registers its name once in its
// source file:
//
//   class JoySMB final : public StateMachineBehaviour {
//   public:
//       void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
//   };
//   KIKO_STATE_MACHINE_BEHAVIOUR(JoySMB);
//
// A state of the controller's JSON attaches it by that name ("behaviours": [ "JoySMB" ]; an
// unknown name is a DataError). Each animator makes its own instance of every handler of its
// controller when it takes the controller on, so a handler may keep per-animator values. A
// callback may destroy the animator it is called for: the instance lives until the callback
// returns, but the animator does not, so keep a Ref<Animator> across anything that may destroy it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiko {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
    virtual ~StateMachineBehaviour() = default;

    /// The animator entered the state (its first frame there, before it advances).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    /// A frame in the state that neither entered nor left it, after the state advanced.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    /// The animator leaves the state; `stateInfo` is the state as it is left.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

/// A registered handler type: its name in data and how to make one.
struct StateMachineBehaviourType {
    std::string name;
    std::shared_ptr<StateMachineBehaviour> (*factory)() = nullptr;
};

/// The handler type registered under `name`, or nullptr.
[[nodiscard]] const StateMachineBehaviourType* FindStateMachineBehaviourType(std::string_view name);

namespace detail {
void RegisterStateMachineBehaviourType(StateMachineBehaviourType type);
}  // namespace detail

/// Registers handler type T under `name`, so that controllers can attach it.
template <class T>
bool RegisterStateMachineBehaviour(std::string_view name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "state handlers derive from StateMachineBehaviour");
    detail::RegisterStateMachineBehaviourType(
        {std::string(name), []() -> std::shared_ptr<StateMachineBehaviour> { return std::make_shared<T>(); }});
    return true;
}

}  // namespace kiko

/// Registers a state handler type under its own name; put it in the type's source file.
#define KIKO_STATE_MACHINE_BEHAVIOUR(Type) \
    static const bool kikoStateHandler_##Type [[maybe_unused]] = ::kiko::RegisterStateMachineBehaviour<Type>(#Type)
