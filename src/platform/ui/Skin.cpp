/*
 * Answers lookups by name in the skin and checks the skin's data file. The check reads the whole
 * skin first, then tests the icons and each look with the same lookups that callers use, so a name
 * passes only if it can be resolved.
 */
#include "platform/ui/Skin.h"

#include "platform/engine/DataCheck.h"

#include <charconv>

namespace kiko {
namespace {

std::optional<unsigned> ParseCodePoint(const std::string& hex) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end must be reached:
    // "e034" gives 57396, while "e03g" and "0xe034" are refused. Zero is refused because Icon
    // returns it for a missing icon.
    if (error != std::errc() || end != hex.data() + hex.size() || value == 0 || value > 0x10FFFF) return std::nullopt;
    return value;
}

// Every colour and icon a look names must be in the skin.
void CheckLook(const Skin& skin, const SkinLook& look, ReadContext& context) {
    for (const auto& [field, name] : {std::pair{"fill", &look.fill}, {"outlineColor", &look.outlineColor},
                                      {"iconColor", &look.iconColor}}) {
        ReadContext::Scope scope(context, field);
        if (!name->empty() && !skin.Colour(*name)) context.Fail("a colour of the palette", *name);
    }
    ReadContext::Scope scope(context, "icon");
    // An icon that is listed but has a malformed code point also yields 0, so it is reported here
    // as well as under "icons".
    if (!look.icon.empty() && !skin.Icon(look.icon)) context.Fail("an icon of the skin", look.icon);
}

}  // namespace

std::optional<Color> Skin::Colour(const std::string& name) const {
    const auto it = palette.find(name);
    if (it == palette.end()) return std::nullopt;
    return it->second;
}

unsigned Skin::Icon(const std::string& name) const {
    const auto it = icons.find(name);
    return it == icons.end() ? 0 : ParseCodePoint(it->second).value_or(0);
}

const SkinLook* Skin::Look(const std::string& path) const {
    const auto it = looks.find(path);
    // The pointer leads into the map, so it holds only while the skin and this entry exist.
    return it == looks.end() ? nullptr : &it->second;
}

KIKO_DATA_FILE(Skin::kPath, [](Engine& /*engine*/, const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext context(file.string(), true);
    Skin skin;
    Codec<Skin>::Read(j, skin, context);
    {
        // The block closes this scope before "looks" opens, so the two are siblings in the
        // reported path.
        ReadContext::Scope icons(context, "icons");
        for (const auto& [name, hex] : skin.icons) {
            ReadContext::Scope scope(context, name);
            if (!ParseCodePoint(hex)) context.Fail("a code point in hexadecimal (\"e034\")", hex);
        }
    }
    {
        ReadContext::Scope looks(context, "looks");
        for (const auto& [path, look] : skin.looks) {
            ReadContext::Scope scope(context, path);
            CheckLook(skin, look, context);
        }
    }
    ReadContext::Scope button(context, "button");
    CheckLook(skin, skin.button, context);
});

}  // namespace kiko
