#include "levels/Level20.h"

#include "levels/LevelSteps.h"

#include <fmt/format.h>

#include <algorithm>

namespace kiko {
namespace {

void Check(const Level20& level, ReadContext& c) {
    levels::RequireAll(c, {
                              {"LevelComplete", static_cast<bool>(level.LevelComplete)},
                              {"starsHud", static_cast<bool>(level.starsHud)},
                          });
    if (level.options.empty()) {
        ReadContext::Scope field(c, "options");
        c.Fail("at least one number to offer");
    }
    if (level.OptionText.size() < level.options.size()) {
        ReadContext::Scope field(c, "OptionText");
        c.Fail(fmt::format("a label for each of the {} numbers offered, found {}", level.options.size(),
                           level.OptionText.size()));
    }
    const int largest = *std::max_element(level.options.begin(), level.options.end());
    if (largest < 0 || level.Stars.size() < static_cast<std::size_t>(largest)) {
        ReadContext::Scope field(c, "Stars");
        c.Fail(fmt::format("as many stars as the largest number offered ({}), found {}", largest, level.Stars.size()));
    }
}

}  // namespace

void Level20::Describe(TypeInfo<Level20>& t) {
    t.Field("Stars", &Level20::Stars);
    t.Field("options", &Level20::options);
    t.Field("rightAnswer", &Level20::rightAnswer);
    t.Field("OptionText", &Level20::OptionText);
    t.Field("LevelComplete", &Level20::LevelComplete);
    t.Field("starsHud", &Level20::starsHud);
    t.Validate(&Check);
}

KIKO_COMPONENT(Level20);

}  // namespace kiko
