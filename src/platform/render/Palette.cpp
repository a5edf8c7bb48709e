/*
 * Reads a colour given either as a palette name or as plain colour data, and registers the palette
 * file for checking.
 */
#include "platform/render/Palette.h"

#include "platform/engine/Asset.h"
#include "platform/engine/DataCheck.h"

namespace kiko {

void Codec<PaletteColor>::Read(const Json& j, PaletteColor& v, ReadContext& c) {
    if (!j.is_string()) {
        Codec<Color>::Read(j, v, c);
        return;
    }
    const Asset<Palette> palette = Asset<Palette>::Load(Palette::kPath);
    const Color* found = nullptr;
    if (palette)
        if (const auto it = palette->colors.find(j.get<std::string>()); it != palette->colors.end()) found = &it->second;
    // Covers a missing palette as well as an unknown name; Fail must not return, since found is
    // null.
    if (!found) c.Fail(std::string("a colour of the palette ") + Palette::kPath, j);
    v = *found;
}

KIKO_DATA_FILE(Palette::kPath, CheckRecordFile<Palette>);

}  // namespace kiko
