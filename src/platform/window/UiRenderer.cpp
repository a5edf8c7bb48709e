#include "platform/window/UiRenderer.h"

#include "platform/window/Window.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace kiko::window {
namespace {

ImU32 ToImGui(Color c, bool dimmed = false) {
    const float k = dimmed ? 0.55f : 1.0f;
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return IM_COL32(byte(c.r * k), byte(c.g * k), byte(c.b * k), byte(c.a));
}

// A rectangle of the screen as window corners: top left, bottom right.
struct Corners {
    ImVec2 min;
    ImVec2 max;
};

Corners ToWindow(const Rect& rect, const Canvas& canvas) {
    const Vector2 topLeft = canvas.ToWindow({rect.xMin(), rect.yMax()});
    const Vector2 bottomRight = canvas.ToWindow({rect.xMax(), rect.yMin()});
    return {{topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y}};
}

ImTextureID TextureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

UiRenderer::~UiRenderer() {
    for (const auto& [path, id] : m_pictures)
        if (id) glDeleteTextures(1, &id);
}

unsigned UiRenderer::Picture(const std::string& path) {
    if (auto it = m_pictures.find(path); it != m_pictures.end()) return it->second;
    unsigned id = 0;
    const auto file = m_engine.FindAsset(path);
    std::string why = "no such file";
    const std::optional<Image> picture = file ? ReadPicture(*file, why) : std::nullopt;
    if (!picture) {
        Log::Warning(fmt::format("The sprite image {} cannot be read ({}); it is drawn as its colour", path, why));
    } else {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_pictures.emplace(path, id);
    return id;
}

void UiRenderer::Draw(const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list, ImFont& font) {
    const Vector2 origin = canvas.Origin();
    const Vector2 size = canvas.Size();
    list.PushClipRect({origin.x, origin.y}, {origin.x + size.x, origin.y + size.y}, true);
    const float scale = canvas.Scale();
    for (const UiItem& item : snapshot.ui) {
        const Corners c = ToWindow(item.rect, canvas);
        const float width = c.max.x - c.min.x;
        const float height = c.max.y - c.min.y;
        switch (item.kind) {
            case UiItem::Kind::Box: {
                const ImVec2 end(c.min.x + width * item.fill, c.max.y);
                if (item.fill <= 0) break;
                if (const unsigned id = item.image ? Picture(*item.image) : 0)
                    list.AddImage(TextureId(id), c.min, end, {0, 0}, {item.fill, 1}, ToImGui(item.color, item.dimmed));
                else
                    list.AddRectFilled(c.min, end, ToImGui(item.color, item.dimmed));
                break;
            }
            case UiItem::Kind::Text: DrawText(item, canvas, list, font); break;
            case UiItem::Kind::Slider: {
                const float mid = (c.min.y + c.max.y) / 2;
                const float track = std::max(2.0f, height * 0.25f);
                const float at = c.min.x + width * std::clamp(item.fill, 0.0f, 1.0f);
                list.AddRectFilled({c.min.x, mid - track / 2}, {c.max.x, mid + track / 2}, IM_COL32(70, 70, 80, 255), track / 2);
                list.AddRectFilled({c.min.x, mid - track / 2}, {at, mid + track / 2}, IM_COL32(90, 160, 240, 255), track / 2);
                list.AddCircleFilled({at, mid}, std::max(4.0f, height * 0.45f), ToImGui(item.color, item.dimmed));
                break;
            }
            case UiItem::Kind::Toggle: {
                const float side = std::min(width, height);
                const ImVec2 boxMax(c.min.x + side, c.min.y + side);
                list.AddRectFilled(c.min, boxMax, ToImGui(item.color, item.dimmed), side * 0.15f);
                list.AddRect(c.min, boxMax, IM_COL32(90, 90, 100, 255), side * 0.15f, 0, std::max(1.0f, side * 0.04f));
                if (item.on) {
                    const float inset = side * 0.22f;
                    list.AddRectFilled({c.min.x + inset, c.min.y + inset}, {boxMax.x - inset, boxMax.y - inset},
                                       IM_COL32(40, 120, 60, 255), side * 0.1f);
                }
                break;
            }
            case UiItem::Kind::InputField: {
                list.AddRectFilled(c.min, c.max, ToImGui(item.color, item.dimmed), 4 * scale);
                list.AddRect(c.min, c.max, item.on ? IM_COL32(90, 160, 240, 255) : IM_COL32(120, 120, 120, 255), 4 * scale, 0,
                             item.on ? 3.0f : 1.0f);
                UiItem label = item;
                label.color = {0.1f, 0.1f, 0.1f, 1};
                label.rect = {item.rect.x + 8, item.rect.y, item.rect.width - 16, item.rect.height};
                DrawText(label, canvas, list, font);
                break;
            }
        }
    }
    list.PopClipRect();
}

void UiRenderer::DrawText(const UiItem& item, const Canvas& canvas, ImDrawList& list, ImFont& font) const {
    if (!item.text || item.text->empty() || item.fontSize <= 0) return;
    const Corners c = ToWindow(item.rect, canvas);
    const float size = item.fontSize * canvas.Scale();
    const float wrap = std::max(1.0f, c.max.x - c.min.x);
    const float scale = size / font.FontSize;

    // Lines: the paragraphs of the text, each broken at word boundaries to the rectangle's width.
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    constexpr int kMostLines = 64;
    std::array<Line, kMostLines> lines{};
    int count = 0;
    const std::string_view text = *item.text;
    std::size_t start = 0;
    while (start <= text.size() && count < kMostLines) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos) stop = text.size();
        const char* s = text.data() + start;
        const char* paragraphEnd = text.data() + stop;
        do {
            const char* e = s < paragraphEnd ? font.CalcWordWrapPositionA(scale, s, paragraphEnd, wrap) : s;
            if (e == s && s < paragraphEnd) ++e;  // a single glyph wider than the rectangle
            const char* trimmed = e;
            while (trimmed > s && IsSpace(trimmed[-1])) --trimmed;
            lines[static_cast<std::size_t>(count++)] = {s, trimmed, font.CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x};
            s = e;
            while (s < paragraphEnd && IsSpace(*s)) ++s;
        } while (s < paragraphEnd && count < kMostLines);
        start = stop + 1;
    }

    const float total = size * static_cast<float>(count);
    const int column = static_cast<int>(item.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(item.alignment) / 3;     // upper, middle, lower
    float y = row == 0 ? c.min.y : row == 1 ? (c.min.y + c.max.y - total) / 2 : c.max.y - total;
    const ImU32 color = ToImGui(item.color);
    for (int k = 0; k < count; ++k) {
        const Line& line = lines[static_cast<std::size_t>(k)];
        const float x = column == 0 ? c.min.x : column == 1 ? (c.min.x + c.max.x - line.width) / 2 : c.max.x - line.width;
        list.AddText(&font, size, {x, y}, color, line.begin, line.end);
        y += size;
    }
}

}  // namespace kiko::window
