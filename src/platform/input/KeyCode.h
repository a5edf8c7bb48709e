/*
 * Defines the keys, a table pairing each with its text name, and the key count taken from that
 * table's size. InputState sizes its key arrays by the count and indexes them by key value, so a
 * key added to the enum needs its table entry too.
 */
#pragma once
// Keyboard keys, named as the game's input API names them ("A", "Alpha1", "Space", "UpArrow").

#include "platform/engine/Enum.h"

#include <array>

namespace kiko {

// Values follow the order written here without gaps: A is 0, Alpha0 is 26, Space is 36 and
// RightArrow is 43, which makes 44 keys.
enum class KeyCode {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, LeftShift, UpArrow, DownArrow, LeftArrow, RightArrow,
};

// The parameter has no name because its type alone picks this overload.
constexpr auto EnumNames(KeyCode) {
    using K = KeyCode;
    return std::to_array<EnumEntry<KeyCode>>({
        {K::A, "A"}, {K::B, "B"}, {K::C, "C"}, {K::D, "D"}, {K::E, "E"}, {K::F, "F"}, {K::G, "G"},
        {K::H, "H"}, {K::I, "I"}, {K::J, "J"}, {K::K, "K"}, {K::L, "L"}, {K::M, "M"}, {K::N, "N"},
        {K::O, "O"}, {K::P, "P"}, {K::Q, "Q"}, {K::R, "R"}, {K::S, "S"}, {K::T, "T"}, {K::U, "U"},
        {K::V, "V"}, {K::W, "W"}, {K::X, "X"}, {K::Y, "Y"}, {K::Z, "Z"},
        {K::Alpha0, "Alpha0"}, {K::Alpha1, "Alpha1"}, {K::Alpha2, "Alpha2"}, {K::Alpha3, "Alpha3"},
        {K::Alpha4, "Alpha4"}, {K::Alpha5, "Alpha5"}, {K::Alpha6, "Alpha6"}, {K::Alpha7, "Alpha7"},
        {K::Alpha8, "Alpha8"}, {K::Alpha9, "Alpha9"},
        {K::Space, "Space"}, {K::Return, "Return"}, {K::Escape, "Escape"}, {K::LeftShift, "LeftShift"},
        {K::UpArrow, "UpArrow"}, {K::DownArrow, "DownArrow"}, {K::LeftArrow, "LeftArrow"},
        {K::RightArrow, "RightArrow"},
    });
}

/// The number of keys; KeyCode values run from 0 to this, exclusive.
inline constexpr int kKeyCodeCount = static_cast<int>(EnumNames(KeyCode{}).size());

}  // namespace kiko
