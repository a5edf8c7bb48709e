#pragma once
// The world's colours by name, in one file (assets/Models/Palette.json):
//   { "colors": { "Grass": [0.35, 0.62, 0.3], "Water": [0.2, 0.45, 0.8, 0.8] } }
// A material names its colour from it ("color": "Grass"), so the world keeps one set of colours
// that a change in one place restyles. A name the palette lacks is bad data.

#include "platform/engine/Types.h"

#include <map>
#include <string>

namespace kiko {

struct Palette {
    static constexpr const char* kPath = "Models/Palette";

    std::map<std::string, Color> colors;

    static void Describe(TypeInfo<Palette>& t) { t.Field("colors", &Palette::colors); }
};

/// A colour read from data as a palette name or as [r, g, b] / [r, g, b, a]; in code, a Color.
struct PaletteColor : Color {
    PaletteColor() = default;
    PaletteColor(const Color& color) : Color(color) {}  // NOLINT(google-explicit-constructor)
    PaletteColor& operator=(const Color& color) {
        Color::operator=(color);
        return *this;
    }
};

template <>
struct Codec<PaletteColor> {
    static void Read(const Json& j, PaletteColor& v, ReadContext& c);
    static Json Write(const PaletteColor& v) { return Codec<Color>::Write(v); }
};

}  // namespace kiko
