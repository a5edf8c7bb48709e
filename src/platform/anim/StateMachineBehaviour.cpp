/*
 * Keeps the state handler types by name: registration fills the map, and reading a controller
 * searches it.
 */
#include "platform/anim/StateMachineBehaviour.h"

#include <map>

namespace kiko {
namespace {

std::map<std::string, StateMachineBehaviourType, std::less<>>& Types() {
    // Created on first use, so static initialisers in any source file can register.
    static auto* types = new std::map<std::string, StateMachineBehaviourType, std::less<>>;  // lives with the process
    return *types;
}

}  // namespace

const StateMachineBehaviourType* FindStateMachineBehaviourType(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

void detail::RegisterStateMachineBehaviourType(StateMachineBehaviourType type) {
    // Copied before `type` is moved from.
    std::string name = type.name;
    Types().insert_or_assign(std::move(name), std::move(type));
}

}  // namespace kiko
