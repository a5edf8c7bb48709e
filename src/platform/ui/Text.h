#pragma once
// A text label: its text, drawn by the window in the game's font at `fontSize` screen pixels,
// placed in its rectangle by `alignment`.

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

class Text : public Behaviour {
public:
    /// The text shown.
    std::string text;
    /// Height of a line in screen pixels.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color{0.196f, 0.196f, 0.196f, 1};

    static void Describe(TypeInfo<Text>& t) {
        t.Field("text", &Text::text);
        t.Field("fontSize", &Text::fontSize);
        t.Field("alignment", &Text::alignment);
        t.Field("color", &Text::color);
    }
};

}  // namespace kiko
