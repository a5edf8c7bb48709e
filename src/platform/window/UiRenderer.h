#pragma once
// Draws the UI model of a snapshot in screen space, scaled onto the window's canvas, into a
// Dear ImGui draw list: images as filled rectangles (their fill amount from the left, the sprite's
// picture where it has one), texts in the game's font at their size and alignment, and the looks
// of sliders, toggles and input fields. Sprite pictures are read once and kept; one that cannot
// be read is reported once and drawn as its colour.

#include "platform/engine/Engine.h"
#include "platform/window/Canvas.h"
#include "platform/window/Snapshot.h"

#include <string>
#include <unordered_map>

struct ImDrawList;
struct ImFont;

namespace kiko::window {

class UiRenderer {
public:
    explicit UiRenderer(const Engine& engine) : m_engine(engine) {}
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    void Draw(const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list, ImFont& font);

private:
    /// The GL texture of the picture at data path `path`, or 0 when it cannot be read.
    unsigned Picture(const std::string& path);
    void DrawText(const UiItem& item, const Canvas& canvas, ImDrawList& list, ImFont& font) const;

    const Engine& m_engine;
    std::unordered_map<std::string, unsigned> m_pictures;
};

}  // namespace kiko::window
