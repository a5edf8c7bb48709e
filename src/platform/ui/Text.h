#pragma once
// A text label: its text, drawn by the window in the game's font at `fontSize` screen pixels,
// placed in its rectangle by `alignment`. It never spills out of its rectangle: `overflow` says
// whether long lines wrap at word boundaries (and the text shrinks only when the lines still do
// not fit the height) or each line stays whole and the text shrinks until it fits.

#include "platform/engine/Behaviour.h"

#include <array>
#include <string>

namespace kiko {

/// Where a text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

constexpr auto EnumNames(TextAnchor) {
    using A = TextAnchor;
    return std::to_array<EnumEntry<TextAnchor>>({{A::UpperLeft, "UpperLeft"}, {A::UpperCenter, "UpperCenter"},
                                                 {A::UpperRight, "UpperRight"}, {A::MiddleLeft, "MiddleLeft"},
                                                 {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
                                                 {A::LowerLeft, "LowerLeft"}, {A::LowerCenter, "LowerCenter"},
                                                 {A::LowerRight, "LowerRight"}});
}

/// How a text too big for its rectangle is made to fit.
enum class TextOverflow { Wrap, Shrink };

constexpr auto EnumNames(TextOverflow) {
    return std::to_array<EnumEntry<TextOverflow>>({{TextOverflow::Wrap, "Wrap"}, {TextOverflow::Shrink, "Shrink"}});
}

class Text : public Behaviour {
public:
    /// The text shown.
    std::string text;
    /// Height of a line in screen pixels.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color{0.196f, 0.196f, 0.196f, 1};
    TextOverflow overflow = TextOverflow::Wrap;

    static void Describe(TypeInfo<Text>& t) {
        t.Field("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("alignment", &Text::alignment);
        t.Field("color", &Text::color);
        t.Field("overflow", &Text::overflow);
    }
};

}  // namespace kiko
