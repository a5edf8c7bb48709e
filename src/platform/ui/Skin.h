#pragma once
// The look of the UI, as data (assets/UI/Skin.json): a palette of named colours, the fonts texts
// and icons are drawn in, the icons by name, and a look per sprite. The UI model does not know it:
// images name sprites and texts name sizes, and the window draws each as the skin says. An image
// whose sprite has no look (or no sprite) is drawn as its colour; a button without a sprite takes
// the skin's `button` look.
//
//   "palette": { "primary": [0.98, 0.55, 0.2] },
//   "icons":   { "pause": "e034" },
//   "looks":   { "Sprites/Hud/Pause": { "fill": "primary", "radius": 999, "icon": "pause" } }

#include "platform/engine/Types.h"

#include <map>
#include <optional>
#include <string>

namespace kiko {

/// How the images of one sprite are drawn.
struct SkinLook {
    /// Palette colour of the face; "" keeps the image's colour. The image's alpha always applies.
    std::string fill;
    /// Corner radius in screen pixels, at most half the shorter side (a large one: round).
    float radius = 0;
    /// Drop shadow below the face, in screen pixels (0: none).
    float shadow = 0;
    /// Outline width in screen pixels, and its palette colour.
    float outline = 0;
    std::string outlineColor;
    /// A ring of this thickness (fraction of the shorter side) instead of a filled face; the
    /// image's fill amount is the part of the ring drawn, clockwise from the top.
    float ring = 0;
    /// An icon over the face: its name, palette colour and size as a fraction of the shorter side.
    std::string icon;
    std::string iconColor;
    float iconSize = 0.6f;
    /// Where the icon's centre sits, in fractions of the rectangle from its top-left corner.
    Vector2 iconAt{0.5f, 0.5f};
    /// Only the icon is drawn, no face (coins, stars, the lock on a tile).
    bool iconOnly = false;
    /// A sparkle that twinkles over the image, this share of its shorter side at its brightest
    /// (0: none); images in different places twinkle out of step.
    float glint = 0;

    static void Describe(TypeInfo<SkinLook>& t) {
        t.Field("fill", &SkinLook::fill);
        t.Field("radius", &SkinLook::radius);
        t.Field("shadow", &SkinLook::shadow);
        t.Field("outline", &SkinLook::outline);
        t.Field("outlineColor", &SkinLook::outlineColor);
        t.Field("ring", &SkinLook::ring);
        t.Field("icon", &SkinLook::icon);
        t.Field("iconColor", &SkinLook::iconColor);
        t.Field("iconSize", &SkinLook::iconSize);
        t.Field("iconAt", &SkinLook::iconAt);
        t.Field("iconOnly", &SkinLook::iconOnly);
        t.Field("glint", &SkinLook::glint);
    }
};

/// The font files, under the system's TrueType folder (/usr/share/fonts/truetype).
struct SkinFonts {
    std::string text = "dejavu/DejaVuSans.ttf";
    std::string title;
    std::string icons;
    /// Texts of this size or larger are titles.
    int titleFrom = 40;

    static void Describe(TypeInfo<SkinFonts>& t) {
        t.Field("text", &SkinFonts::text);
        t.Field("title", &SkinFonts::title);
        t.Field("icons", &SkinFonts::icons);
        t.Field("titleFrom", &SkinFonts::titleFrom);
    }
};

struct Skin {
    static constexpr const char* kPath = "UI/Skin";

    std::map<std::string, Color> palette;
    SkinFonts fonts;
    /// Icon name → its code point in the icon font, in hexadecimal ("e034").
    std::map<std::string, std::string> icons;
    /// Sprite asset path → its look.
    std::map<std::string, SkinLook> looks;
    /// The look of a button that has no sprite.
    SkinLook button;
    /// How much darker a button's face is while a finger holds it, and how far it sinks (screen pixels).
    float pressedDarken = 0.8f;
    float pressedSink = 4;

    static void Describe(TypeInfo<Skin>& t) {
        t.Field("palette", &Skin::palette);
        t.Field("fonts", &Skin::fonts);
        t.Field("icons", &Skin::icons);
        t.Field("looks", &Skin::looks);
        t.Field("button", &Skin::button);
        t.Field("pressedDarken", &Skin::pressedDarken);
        t.Field("pressedSink", &Skin::pressedSink);
    }

    /// The palette colour `name`, or nothing for "" or an unknown name.
    [[nodiscard]] std::optional<Color> Colour(const std::string& name) const;
    /// The code point of icon `name`, or 0 when there is none.
    [[nodiscard]] unsigned Icon(const std::string& name) const;
    /// The look of sprite asset `path`, or nullptr.
    [[nodiscard]] const SkinLook* Look(const std::string& path) const;
};

}  // namespace kiko
