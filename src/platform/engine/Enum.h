#pragma once
// Names of enumeration members. Each enum declares one table next to it, found by argument-
// dependent lookup (a free function in the enum's namespace, or a friend in its enclosing class):
//
//   enum class LevelState { started, win, fail, completed };
//   constexpr auto EnumNames(LevelState) {
//       return std::to_array<kiko::EnumEntry<LevelState>>(
//           {{LevelState::started, "started"}, {LevelState::win, "win"}, ...});
//   }

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kiko {

template <class E>
using EnumEntry = std::pair<E, std::string_view>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e).size(); };

/// The member's name, or "" for a value outside the table.
template <NamedEnum E>
[[nodiscard]] constexpr std::string_view EnumName(E value) {
    for (const auto& [member, name] : EnumNames(E{}))
        if (member == value) return name;
    return {};
}

/// The member named `name` (exact case), or nothing.
template <NamedEnum E>
[[nodiscard]] constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& [member, text] : EnumNames(E{}))
        if (text == name) return member;
    return std::nullopt;
}

/// "a, b or c": the members, for error messages.
template <NamedEnum E>
[[nodiscard]] std::string EnumMemberList() {
    std::string out;
    const auto names = EnumNames(E{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += names[i].second;
    }
    return out;
}

}  // namespace kiko
