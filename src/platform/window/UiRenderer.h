#pragma once
// Draws the UI model of a snapshot in screen space, scaled onto the window's canvas, into a
// Dear ImGui draw list, styled by the skin (platform/ui/Skin.h): images as their sprite's look
// (rounded faces with a shadow, rings, icons; a held button sinks and darkens) or else as filled
// rectangles, their fill amount from the left, the sprite's picture where it has one; texts at
// their size and alignment, titles in the title font, made to fit their rectangle; and the looks
// of sliders, toggles and input fields; world maps as the snapshot's shapes seen from above, cut to
// their disc, the highest drawn last. Sprite pictures are read once and kept; one that cannot
// be read is reported once and drawn as its colour.

#include "platform/engine/Engine.h"
#include "platform/ui/Skin.h"
#include "platform/window/Canvas.h"
#include "platform/window/Snapshot.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace kiko::window {

/// The fonts of the UI: texts, titles and icons (null: no icons are drawn).
struct UiFonts {
    ImFont* text = nullptr;
    ImFont* title = nullptr;
    ImFont* icons = nullptr;
};

class UiRenderer {
public:
    /// Reads the skin of `engine`'s data (an unstyled look without one).
    explicit UiRenderer(const Engine& engine);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    [[nodiscard]] const Skin& GetSkin() const { return m_skin; }
    void Draw(const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts);

    /// The font size at which `text` fits a `width` × `height` window rectangle when drawn in
    /// `font` at most at `size` (wrapped at word boundaries when `wrap`), and its lines.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    static float Fit(ImFont& font, std::string_view text, float size, float width, float height, bool wrap,
                     std::vector<Line>& lines);

private:
    /// The GL texture of the picture at data path `path`, or 0 when it cannot be read.
    unsigned Picture(const std::string& path);
    void DrawBox(const UiItem& item, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts);
    void DrawLook(const UiItem& item, const SkinLook& look, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts);
    void DrawText(const UiItem& item, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts);
    void DrawMap(const UiItem& item, const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list);
    [[nodiscard]] Color Palette(const std::string& name, Color otherwise) const;

    const Engine& m_engine;
    Skin m_skin;
    std::unordered_map<std::string, unsigned> m_pictures;
    float m_time = 0;  // game time of the frame drawn (what twinkles follows it)
    std::vector<Line> m_lines;  // scratch of DrawText
    // Scratch of DrawMap: the pieces within reach (their top's height, their outline's first
    // point and point count, their colour) and the outlines in window pixels.
    struct Piece {
        float top;
        unsigned first;
        unsigned count;
        Color color;
    };
    std::vector<Piece> m_pieces;
    std::vector<Vector2> m_outline;
    std::vector<Vector2> m_clipped;
    std::vector<Vector2> m_scratch;
};

}  // namespace kiko::window
