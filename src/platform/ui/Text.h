#pragma once
// A text label.

#include "platform/engine/Behaviour.h"

#include <string>

namespace kiko {

class Text : public Behaviour {
public:
    /// The text shown.
    std::string text;

    static void Describe(TypeInfo<Text>& t) { t.Field("text", &Text::text); }
};

}  // namespace kiko
