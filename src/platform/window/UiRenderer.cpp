/*
 * Turns the UI items of a snapshot into ImGui draw commands, converting screen rectangles to
 * window pixels through the canvas. Draw walks the items in the order they stand in the snapshot
 * and does not look at their sorting order, so they must arrive already sorted. A box goes through
 * its skin look if it has one, otherwise through its rendered texture, its image or its plain
 * colour; text is shrunk until it fits, and the map is built from the snapshot's world shapes.
 * Images are uploaded on first use and kept until the renderer dies, so a GL context must be
 * current while drawing and in the destructor. The member vectors are scratch storage, refilled by
 * each use and meaningless between them.
 */
#include "platform/window/UiRenderer.h"

#include "platform/engine/Asset.h"
#include "platform/window/Gl.h"
#include "platform/window/Window.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace kiko::window {
namespace {

// Dimming scales only red, green and blue, so a dimmed item stays as opaque as before. Channels
// are clamped before rounding, so colours brightened past 1 cannot spill into a neighbouring byte:
// 1.2 gives 255, 0.5 gives 128.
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

// Screen y grows upward and window y downward, so the rectangle's yMax becomes the smaller window
// y. Taking the corners the other way round would give negative heights to everything that
// measures `max - min`.
Corners ToWindow(const Rect& rect, const Canvas& canvas) {
    const Vector2 topLeft = canvas.ToWindow({rect.xMin(), rect.yMax()});
    const Vector2 bottomRight = canvas.ToWindow({rect.xMax(), rect.yMin()});
    return {{topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y}};
}

// A texture rendered by GL holds its bottom row first: drawn from this corner it stands upright.
const ImVec2 kRenderedTop{0, 1};

// Widened to pointer size first, so the cast to ImGui's handle type does not go from a narrower
// integer straight to a pointer.
ImTextureID TextureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

// The newline is left out on purpose of the layout: Fit splits paragraphs at it before spaces are
// skipped.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The UTF-8 form of code point `point` (below U+10000), ended by a zero.
std::array<char, 4> Utf8(unsigned point) {
    // The lead byte tells the length and each following byte carries six bits. U+20AC takes the
    // three-byte form: E2, 82, AC, then the zero that lets the result be passed as a C string.
    if (point < 0x80) return {static_cast<char>(point), 0, 0, 0};
    if (point < 0x800) return {static_cast<char>(0xC0 | (point >> 6)), static_cast<char>(0x80 | (point & 0x3F)), 0, 0};
    return {static_cast<char>(0xE0 | (point >> 12)), static_cast<char>(0x80 | ((point >> 6) & 0x3F)),
            static_cast<char>(0x80 | (point & 0x3F)), 0};
}

// The smallest a text is shrunk to, in window pixels: below it nobody reads it anyway.
constexpr float kSmallestText = 6;

constexpr float kPi = 3.14159265f;

// How much of the bounds of a square turned by `degrees` its own side is.
float TurnedSide(float degrees) {
    // A square of side s turned by a has bounds of s * (|cos a| + |sin a|), and this is the
    // inverse. At 45 degrees the side is about 0.707 of the bounds; at 0 or 90 it is all of them.
    const float a = degrees * kPi / 180;
    return 1 / (std::abs(std::cos(a)) + std::abs(std::sin(a)));
}

// Turns the vertices of `list` from `first` on by `degrees` counterclockwise about `centre`.
void TurnVertices(ImDrawList& list, int first, ImVec2 centre, float degrees) {
    const float a = degrees * kPi / 180;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Works on vertices already in the list, so the caller notes the buffer's size before adding
    // what is to be turned. The signs allow for y growing downward: at 90 degrees a point to the
    // right of the centre ends up above it.
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImVec2& p = list.VtxBuffer[i].pos;
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        p = {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c};
    }
}

// Whether the shape's outline from above is its corners' (else a circle's).
bool Boxy(const Shape& shape) {
    // Without a source model the primitive's mesh decides; with one, `part` must be a valid index
    // into its parts.
    if (!shape.source) return shape.mesh == MeshRenderer::Mesh::Box || shape.mesh == MeshRenderer::Mesh::Plane;
    using S = ModelPart::Shape;
    const S form = shape.source->parts[shape.part].shape;
    return form == S::Box || form == S::RoundedBox || form == S::Extrusion;
}

// Twice the signed area of the triangle o, a, b: positive when b lies on the side toward which +x
// turns to +y, zero when the three are in line. Hull and ClipConvex both rest on this sign, so
// they agree on what "inside" means.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of `points` from `first` on, counterclockwise, in their place (the rest erased).
void Hull(std::vector<Vector2>& points, std::size_t first) {
    const std::size_t n = points.size() - first;
    // Fewer than three points enclose nothing and are left as they are; DrawMap drops such
    // outlines by their count.
    if (n < 3) return;
    // Both passes below need the points sorted by x, then y: the first runs from the leftmost to
    // the rightmost, the second back.
    std::sort(points.begin() + static_cast<std::ptrdiff_t>(first), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Each pass stores a point at most once, so twice the number of points must fit here. DrawMap
    // sends eight or ten, which needs twenty entries at the most.
    std::array<Vector2, 32> hull{};
    std::size_t k = 0;
    // First half of the outline. A point that makes no strict left turn is popped, which also
    // removes duplicates and points in the middle of a straight edge.
    for (std::size_t i = first; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // Second half, back to the start. `lower` keeps the popping from eating into the finished
    // first half. If all points are in line, only two corners remain at the end.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > first;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    points.resize(first);
    // The last entry is the starting point again, hence k - 1. The eight corners of an upright box
    // fall in pairs on four spots and leave four corners.
    points.insert(points.end(), hull.begin(), hull.begin() + static_cast<std::ptrdiff_t>(k - 1));
}

// Cuts the convex polygon `in` to the convex polygon `edge` (both counterclockwise), into `out`.
void ClipConvex(std::span<const Vector2> in, std::span<const Vector2> edge, std::vector<Vector2>& out,
                std::vector<Vector2>& scratch) {
    out.assign(in.begin(), in.end());
    // Each edge in turn cuts away what lies outside its line, so the result of one cut is the
    // input of the next. Once nothing is left, the remaining edges are skipped.
    for (std::size_t e = 0; e < edge.size() && !out.empty(); ++e) {
        const Vector2 a = edge[e];
        const Vector2 b = edge[(e + 1) % edge.size()];
        // Swapping hands the last result over as input without copying and keeps the storage of
        // both vectors. `in` must not view either of them, as both are overwritten.
        scratch.swap(out);
        out.clear();
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            const Vector2 p = scratch[i];
            const Vector2 q = scratch[(i + 1) % scratch.size()];
            const float sp = Cross(a, b, p);
            const float sq = Cross(a, b, q);
            if (sp >= 0) out.push_back(p);
            // The side from p to q crosses the line, and the distances give the place: with sp = 2
            // and sq = -1 the cut is two thirds of the way. As exactly one of them is negative,
            // the divisor is never zero.
            if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
        }
    }
}

// A sparkle of `size` window pixels at its brightest on the image between `min` and `max`, at
// `time` seconds.
void DrawGlint(ImVec2 min, ImVec2 max, float size, float alpha, float time, ImDrawList& list) {
    // Where the image stands sets its beat, so coins flying together twinkle one after another.
    const float phase = std::fmod(min.x * 0.013f + min.y * 0.021f, 2 * kPi);
    // The beat runs between 0 and 1 about every 0.7 seconds. The reach follows it from 35% to 100%
    // of half the size: a glint of 20 pixels has arms of 3.5 to 10.
    const float beat = 0.5f + 0.5f * std::sin(time * 9 + phase);
    const float reach = size * 0.5f * (0.35f + 0.65f * beat);
    const float waist = reach * 0.18f;
    // A four-pointed star on the upper right of the image, turning slowly.
    const ImVec2 at(min.x + (max.x - min.x) * 0.7f, min.y + (max.y - min.y) * 0.3f);
    const float turn = time * 1.5f + phase;
    const ImU32 white = ToImGui({1, 1, 1, alpha * (0.45f + 0.55f * beat)});
    // Each pass draws one long thin diamond through the centre; two at right angles make the four
    // points of the star.
    for (int arm = 0; arm < 2; ++arm) {
        const float a = turn + static_cast<float>(arm) * kPi / 2;
        const ImVec2 along(std::cos(a), std::sin(a));
        const ImVec2 across(-along.y, along.x);
        list.AddQuadFilled({at.x + along.x * reach, at.y + along.y * reach},
                           {at.x + across.x * waist, at.y + across.y * waist},
                           {at.x - along.x * reach, at.y - along.y * reach},
                           {at.x - across.x * waist, at.y - across.y * waist}, white);
    }
    list.AddCircleFilled(at, waist * 1.6f, white);
}

}  // namespace

UiRenderer::UiRenderer(const Engine& engine) : m_engine(engine) {
    // If the skin cannot be loaded, `m_skin` keeps the state it was built with, and colours it
    // lacks come from the fallbacks given to Palette.
    if (const Asset<Skin> skin = Asset<Skin>::Load(Skin::kPath)) m_skin = *skin;
}

UiRenderer::~UiRenderer() {
    // Paths whose image could not be read are kept with id 0 and own no texture.
    for (const auto& [path, id] : m_pictures)
        if (id) glDeleteTextures(1, &id);
}

// Returns the texture of the image at `path`, loading it the first time, or 0 if it cannot be
// read. Callers take 0 as the sign to draw the plain colour.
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
        // The default minifying filter expects mipmaps, and none are uploaded; without this line
        // the texture would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps linear filtering from mixing in the opposite edge along the image's
        // border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture->width, picture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture->rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Failures are stored too, so a missing image is looked up and warned about once, not every
    // frame.
    m_pictures.emplace(path, id);
    return id;
}

Color UiRenderer::Palette(const std::string& name, Color otherwise) const { return m_skin.Colour(name).value_or(otherwise); }

void UiRenderer::Draw(const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts) {
    // Set before any item is drawn, since DrawLook passes it on to the glints.
    m_time = snapshot.time;
    const Vector2 origin = canvas.Origin();
    const Vector2 size = canvas.Size();
    // Clips everything to the canvas, within any clip already in force. It needs the matching pop
    // at the end, so the loop must not return early.
    list.PushClipRect({origin.x, origin.y}, {origin.x + size.x, origin.y + size.y}, true);
    const float scale = canvas.Scale();
    const Color track = Palette("track", {0.27f, 0.27f, 0.31f, 1});
    const Color accent = Palette("accent", {0.35f, 0.63f, 0.94f, 1});
    const Color on = Palette("on", {0.16f, 0.47f, 0.24f, 1});
    for (const UiItem& item : snapshot.ui) {
        const Corners c = ToWindow(item.rect, canvas);
        const float width = c.max.x - c.min.x;
        const float height = c.max.y - c.min.y;
        switch (item.kind) {
            case UiItem::Kind::Box: DrawBox(item, canvas, list, fonts); break;
            case UiItem::Kind::Text: DrawText(item, canvas, list, fonts); break;
            case UiItem::Kind::WorldMap: DrawMap(item, snapshot, canvas, list); break;
            case UiItem::Kind::Slider: {
                // The bar is a quarter of the height, centred, and at least 2 pixels thick. The
                // knob comes as an item of its own and computes its place by the same formula, so
                // it sits at the end of the filled part.
                const float mid = (c.min.y + c.max.y) / 2;
                const float bar = std::max(2.0f, height * 0.25f);
                const float at = c.min.x + width * std::clamp(item.fill, 0.0f, 1.0f);
                list.AddRectFilled({c.min.x, mid - bar / 2}, {c.max.x, mid + bar / 2}, ToImGui(track), bar / 2);
                list.AddRectFilled({c.min.x, mid - bar / 2}, {at, mid + bar / 2}, ToImGui(accent), bar / 2);
                break;
            }
            case UiItem::Kind::SliderKnob: {
                const float mid = (c.min.y + c.max.y) / 2;
                const float at = c.min.x + width * std::clamp(item.fill, 0.0f, 1.0f);
                // The knob, ringed in the ink colour so it shows on light and dark bars alike.
                const float knob = std::max(4.0f, height * 0.45f);
                list.AddCircleFilled({at, mid}, knob, ToImGui(item.color, item.dimmed));
                list.AddCircle({at, mid}, knob, ToImGui(Palette("ink", {0.1f, 0.1f, 0.1f, 1})), 0, std::max(1.5f, knob * 0.15f));
                break;
            }
            case UiItem::Kind::Toggle: {
                // The box is a square in the top left corner of the rectangle, however wide that
                // is. With a side of 40 pixels the mark is inset by 8.8 and measures 22.4.
                const float side = std::min(width, height);
                const ImVec2 boxMax(c.min.x + side, c.min.y + side);
                list.AddRectFilled(c.min, boxMax, ToImGui(item.color, item.dimmed), side * 0.15f);
                list.AddRect(c.min, boxMax, ToImGui(track), side * 0.15f, 0, std::max(1.0f, side * 0.04f));
                if (item.on) {
                    const float inset = side * 0.22f;
                    list.AddRectFilled({c.min.x + inset, c.min.y + inset}, {boxMax.x - inset, boxMax.y - inset},
                                       ToImGui(on), side * 0.1f);
                }
                break;
            }
            case UiItem::Kind::InputField: {
                list.AddRectFilled(c.min, c.max, ToImGui(item.color, item.dimmed), 4 * scale);
                list.AddRect(c.min, c.max, ToImGui(item.on ? accent : track), 4 * scale, 0, item.on ? 3.0f : 1.0f);
                // A copy of the item carries the same text in the ink colour, 8 screen pixels in
                // from either side. The inset is made before conversion to the window, so it
                // scales with the canvas.
                UiItem label = item;
                label.color = Palette("ink", {0.1f, 0.1f, 0.1f, 1});
                label.rect = {item.rect.x + 8, item.rect.y, item.rect.width - 16, item.rect.height};
                DrawText(label, canvas, list, fonts);
                break;
            }
        }
    }
    list.PopClipRect();
}

void UiRenderer::DrawBox(const UiItem& item, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts) {
    const SkinLook* look = item.sprite ? m_skin.Look(*item.sprite) : nullptr;
    // The skin's standard button look is only for buttons without a sprite. A button whose sprite
    // has no look falls through to its image or colour.
    if (!look && item.button && !item.sprite) look = &m_skin.button;
    if (look) {
        DrawLook(item, *look, canvas, list, fonts);
        return;
    }
    // Checked only after the looks, because a ring still shows its faint track when its fill is 0.
    if (item.fill <= 0) return;
    const Corners c = ToWindow(item.rect, canvas);
    // The texture coordinates below are cut by the same share as the width, so the picture is
    // cropped rather than squeezed: a fill of 0.25 on 200 pixels shows the left quarter of the
    // image, 50 pixels wide.
    const ImVec2 end(c.min.x + (c.max.x - c.min.x) * item.fill, c.max.y);
    if (item.texture)
        list.AddImage(TextureId(item.texture), c.min, end, kRenderedTop, {item.fill, 0},
                      ToImGui(item.color, item.dimmed));
    else if (const unsigned id = item.image ? Picture(*item.image) : 0)
        list.AddImage(TextureId(id), c.min, end, {0, 0}, {item.fill, 1}, ToImGui(item.color, item.dimmed));
    else
        list.AddRectFilled(c.min, end, ToImGui(item.color, item.dimmed));
}

void UiRenderer::DrawLook(const UiItem& item, const SkinLook& look, const Canvas& canvas, ImDrawList& list,
                          const UiFonts& fonts) {
    const float scale = canvas.Scale();
    Corners c = ToWindow(item.rect, canvas);
    // The whole face moves down, and everything placed from these corners, the icon included,
    // moves with it.
    if (item.pressed) {
        c.min.y += m_skin.pressedSink * scale;
        c.max.y += m_skin.pressedSink * scale;
    }
    const float width = c.max.x - c.min.x;
    const float height = c.max.y - c.min.y;
    // For a turned item the rectangle only bounds it, so sizes are taken from its own side: bounds
    // of 100 pixels at 45 degrees give about 71.
    const float side = std::min(width, height) * (item.angle != 0 ? TurnedSide(item.angle) : 1);
    // At most half the side, so an oversized radius gives fully round ends.
    const float radius = std::clamp(look.radius * scale, 0.0f, side / 2);
    Color face = Palette(look.fill, item.color);
    // A named fill colour is faded by the item's alpha. Without a name the factor is 1, as the
    // item's own colour already carries that alpha and would be faded twice: 0.5 would become
    // 0.25.
    face.a *= look.fill.empty() ? 1 : item.color.a;
    if (item.pressed) face = Darker(face, m_skin.pressedDarken);
    const float alpha = item.color.a;

    if (look.ring > 0) {
        // A ring: a faint track and, clockwise from the top, the part the fill amount shows.
        const ImVec2 centre((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2);
        // The ring's width is a share of the side. Its radius runs along the middle of the stroke,
        // so the outer edge touches the bounds: side 100 and ring 0.1 give a stroke of 10 at
        // radius 45.
        const float thickness = std::max(1.0f, look.ring * side);
        const float r = side / 2 - thickness / 2;
        constexpr float kTop = -kPi / 2;
        Color faint = face;
        faint.a *= 0.25f;
        list.AddCircle(centre, r, ToImGui(faint, item.dimmed), 48, thickness);
        if (item.fill > 0) {
            // Angles grow clockwise because window y points down; a fill of 0.25 runs from the top
            // to the right.
            list.PathArcTo(centre, r, kTop, kTop + 2 * kPi * item.fill, 48);
            list.PathStroke(ToImGui(face, item.dimmed), 0, thickness);
        }
    } else if (!look.iconOnly && item.fill > 0) {
        const ImVec2 end(c.min.x + width * item.fill, c.max.y);
        if (look.shadow > 0) {
            Color shadow = Palette("shadow", {0, 0, 0, 0.3f});
            shadow.a *= alpha;
            // A pressed face has sunk onto its shadow, so the drop goes to 0. The shadow is drawn
            // before the clip below and is therefore cut to `end` by its own corners.
            const float drop = item.pressed ? 0 : look.shadow * scale;
            list.AddRectFilled({c.min.x, c.min.y + drop}, {end.x, c.max.y + drop}, ToImGui(shadow), radius);
        }
        // A part filled from the left is cut at its end; a whole face keeps its soft edge.
        const bool part = item.fill < 1;
        // The full face is drawn and clipped, so its rounding and image keep their shape whatever
        // the fill.
        if (part) list.PushClipRect(c.min, end, true);
        if (const unsigned id = item.image ? Picture(*item.image) : 0)
            list.AddImageRounded(TextureId(id), c.min, c.max, {0, 0}, {1, 1}, ToImGui(face, item.dimmed), radius);
        else
            list.AddRectFilled(c.min, c.max, ToImGui(face, item.dimmed), radius);
        // A rendered picture lies on the face in its own colours.
        if (item.texture)
            list.AddImageRounded(TextureId(item.texture), c.min, c.max, kRenderedTop, {1, 0},
                                 ToImGui({1, 1, 1, alpha}, item.dimmed), radius);
        if (look.outline > 0)
            list.AddRect(c.min, c.max, ToImGui(Palette(look.outlineColor, Darker(face, 0.7f)), item.dimmed), radius, 0,
                         std::max(1.0f, look.outline * scale));
        if (part) list.PopClipRect();
    }

    // The sparkle twinkles over the face and the icon alike.
    if (look.glint > 0) DrawGlint(c.min, c.max, side * look.glint, alpha, m_time, list);
    const unsigned point = look.icon.empty() ? 0 : m_skin.Icon(look.icon);
    if (!point || !fonts.icons) return;
    // An icon standing alone falls back to the item's colour; one lying on a face falls back to
    // white.
    Color ink = Palette(look.iconColor, look.iconOnly ? item.color : Color{1, 1, 1, 1});
    ink.a *= alpha;
    if (item.pressed) ink = Darker(ink, m_skin.pressedDarken);
    const std::array<char, 4> glyph = Utf8(point);
    const float size = side * look.iconSize;
    const ImVec2 extent = fonts.icons->CalcTextSizeA(size, FLT_MAX, 0, glyph.data());
    const ImVec2 at(c.min.x + width * look.iconAt.x, c.min.y + height * look.iconAt.y);
    // Noted before the text is added, so that only the icon's vertices are turned, about the
    // icon's own centre.
    const int first = list.VtxBuffer.Size;
    list.AddText(fonts.icons, size, {at.x - extent.x / 2, at.y - extent.y / 2}, ToImGui(ink, item.dimmed), glyph.data());
    if (item.angle != 0) TurnVertices(list, first, at, item.angle);
}

void UiRenderer::DrawMap(const UiItem& item, const Snapshot& snapshot, const Canvas& canvas, ImDrawList& list) {
    // The range is a divisor below, so a map without one is not drawn.
    if (item.mapRange <= 0) return;
    const Corners c = ToWindow(item.rect, canvas);
    const ImVec2 middle((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2);
    const float rim = std::min(c.max.x - c.min.x, c.max.y - c.min.y) / 2 * TurnedSide(item.angle);
    // A rim of 100 pixels and a range of 50 metres give 2 pixels a metre.
    const float pixels = rim / item.mapRange;  // window pixels a metre
    const float a = item.angle * kPi / 180;
    const float cosA = std::cos(a);
    const float sinA = std::sin(a);
    // A world point (x, z) in window pixels: turned with the map, +z up.
    auto place = [&](float x, float z) {
        const float dx = x - item.mapCentre.x;
        const float dz = z - item.mapCentre.y;
        return Vector2(middle.x + (dx * cosA - dz * sinA) * pixels, middle.y - (dx * sinA + dz * cosA) * pixels);
    };

    constexpr int kRimPoints = 40;
    // The disc as a polygon for ClipConvex, which cuts to straight edges only; ImGui's clip
    // rectangles could not cut to a circle.
    std::array<Vector2, kRimPoints> disc{};
    for (int i = 0; i < kRimPoints; ++i) {
        // Turning the way the hulls do, as the clipping wants it.
        const float t = 2 * kPi * static_cast<float>(i) / kRimPoints;
        disc[static_cast<std::size_t>(i)] = {middle.x + rim * std::cos(t), middle.y + rim * std::sin(t)};
    }
    list.AddCircleFilled(middle, rim, ToImGui(Palette("mapGround", {0.45f, 0.7f, 0.35f, 1})), kRimPoints);

    // The pieces that may reach into the disc, each as its outline seen from above: a box's
    // (or a plane's) eight (four) corners' hull, a round shape's circle.
    m_pieces.clear();
    m_outline.clear();
    // A quick test along x and z before any outline is built. With a range of 50 metres, a shape
    // of extent 5 is kept until it is 80 metres away on either axis; the exact cut comes later.
    const float reach = item.mapRange * 1.5f;
    for (const Shape& shape : snapshot.shapes) {
        if (shape.color.a < 0.3f) continue;  // see-through shapes
        const Vector3 centre(shape.model[3]);
        // Half the shape's diagonal in world units. The w of 0 leaves out the matrix's
        // translation, so this is a length and not a place.
        const float extent = glm::length(Vector3(shape.model * glm::vec4(shape.size * 0.5f, 0)));
        if (std::abs(centre.x - item.mapCentre.x) > reach + extent || std::abs(centre.z - item.mapCentre.y) > reach + extent)
            continue;
        // Outlines share one vector and are remembered by index and count, because growing it may
        // move its storage.
        const auto first = static_cast<unsigned>(m_outline.size());
        const Vector3 half = shape.size * 0.5f;
        float top = centre.y;
        if (Boxy(shape)) {
            // A plane has no thickness: its eight corners coincide in pairs, and Hull removes the
            // doubles.
            const float ys = shape.mesh == MeshRenderer::Mesh::Plane && !shape.source ? 0 : half.y;
            for (int i = 0; i < 8; ++i) {
                // The three low bits of `i` choose the sides: 5 is +x, -y, +z.
                const Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? ys : -ys, (i & 4) ? half.z : -half.z);
                const Vector3 at(shape.model * glm::vec4(corner, 1));
                top = std::max(top, at.y);
                m_outline.push_back(place(at.x, at.z));
            }
        } else {
            constexpr int kRound = 10;
            for (int i = 0; i < kRound; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / kRound;
                const Vector3 at(shape.model * glm::vec4(std::cos(t) * half.x, 0, std::sin(t) * half.z, 1));
                m_outline.push_back(place(at.x, at.z));
            }
            // The matrix entry is the height gained by one unit along the shape's own y axis. An
            // upright, unscaled shape 4 high with its centre at y = 3 has its top at 5.
            top = centre.y + std::abs(shape.model[1][1]) * half.y;
        }
        Hull(m_outline, first);
        const auto count = static_cast<unsigned>(m_outline.size()) - first;
        // A flat shape seen edge-on shrinks to a line of two points and covers no area, so it
        // makes no piece.
        if (count >= 3) m_pieces.push_back({top, first, count, shape.color});
    }
    // Lower pieces are drawn first and higher ones over them, as seen from above. The stable sort
    // keeps pieces of equal height in snapshot order, so their overlap does not change with the
    // sorting.
    std::ranges::stable_sort(m_pieces, {}, &Piece::top);
    for (const Piece& piece : m_pieces) {
        ClipConvex(std::span(m_outline).subspan(piece.first, piece.count), disc, m_clipped, m_scratch);
        if (m_clipped.size() < 3) continue;
        for (const Vector2 p : m_clipped) list.PathLineTo({p.x, p.y});
        // ImGui's smoothed fill expects corners clockwise on the screen. The hulls give that,
        // since their positive turn looks clockwise with y pointing down, and clipping keeps the
        // order.
        list.PathFillConvex(ToImGui(piece.color));
    }
    // Drawn last, so it covers the cut ends of the pieces along the rim.
    list.AddCircle(middle, rim, ToImGui(Palette("white", {1, 1, 1, 1})), kRimPoints, std::max(2.0f, 4 * canvas.Scale()));
}

// Finds a size, no larger than the one given, at which the text fits the rectangle, and fills
// `lines` on the way. The lines point into `text`, which must stay alive and unchanged until they
// are drawn.
float UiRenderer::Fit(ImFont& font, std::string_view text, float size, float width, float height, bool wrap,
                      std::vector<Line>& lines) {
    // Lays the text out at `at`: its paragraphs, each broken at word boundaries to the width when
    // wrapping. Returns the widest line.
    auto layout = [&](float at) {
        lines.clear();
        const float scale = at / font.FontSize;
        float widest = 0;
        std::size_t start = 0;
        // With `<=`, a text ending in a newline still gets its last, empty line: "a" and a newline
        // make two lines.
        while (start <= text.size()) {
            std::size_t stop = text.find('\n', start);
            if (stop == std::string_view::npos) stop = text.size();
            const char* s = text.data() + start;
            const char* paragraphEnd = text.data() + stop;
            // Runs at least once, so an empty paragraph also takes up a line.
            do {
                const char* e = s;
                if (s < paragraphEnd) e = wrap ? font.CalcWordWrapPositionA(scale, s, paragraphEnd, std::max(1.0f, width)) : paragraphEnd;
                // Moves on by force when nothing fits, or the loop could stay at the same place
                // for ever.
                if (e == s && s < paragraphEnd) ++e;  // a single glyph wider than the rectangle
                // Spaces at the end of a line are not measured, otherwise centred and
                // right-aligned lines would stand too far left.
                const char* trimmed = e;
                while (trimmed > s && IsSpace(trimmed[-1])) --trimmed;
                const float w = font.CalcTextSizeA(at, FLT_MAX, 0, s, trimmed).x;
                widest = std::max(widest, w);
                lines.push_back({s, trimmed, w});
                s = e;
                while (s < paragraphEnd && IsSpace(*s)) ++s;
            } while (s < paragraphEnd);
            start = stop + 1;
        }
        return widest;
    };
    // Shrinks by the part that overflows, a few times over, since a smaller size wraps anew.
    for (int pass = 0; pass < 8; ++pass) {
        const float widest = layout(size);
        const float tall = size * static_cast<float>(lines.size());
        float k = 1;
        if (widest > width) k = std::min(k, width / widest);
        // When wrapping, a smaller size also means fewer lines, so the height falls roughly with
        // the square of the size. Text 200 tall in a height of 50 needs a factor of about 0.5, not
        // 0.25.
        if (tall > height) k = std::min(k, wrap ? std::sqrt(height / tall) : height / tall);
        if (k >= 0.999f || size <= kSmallestText) break;
        // Each pass shrinks by at least 3%, so a factor just below 1 does not use up the passes
        // with tiny steps. Text that starts at or below the smallest size has already left the
        // loop and is never enlarged.
        size = std::max(kSmallestText, size * std::min(k, 0.97f));
    }
    return size;
}

void UiRenderer::DrawText(const UiItem& item, const Canvas& canvas, ImDrawList& list, const UiFonts& fonts) {
    if (!item.text || item.text->empty() || item.fontSize <= 0) return;
    // The choice goes by the size before scaling, so resizing the window does not switch fonts.
    // Without a title font, the text font serves for all sizes and must exist.
    ImFont& font = *(item.fontSize >= static_cast<float>(m_skin.fonts.titleFrom) && fonts.title ? fonts.title : fonts.text);
    const Corners c = ToWindow(item.rect, canvas);
    const float size = Fit(font, *item.text, item.fontSize * canvas.Scale(), c.max.x - c.min.x, c.max.y - c.min.y,
                           item.overflow == TextOverflow::Wrap, m_lines);

    const float total = size * static_cast<float>(m_lines.size());
    // Relies on the alignments being numbered row by row, three to a row: 5 gives column 2 and row
    // 1, right and middle. Reordering the enum would break this.
    const int column = static_cast<int>(item.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(item.alignment) / 3;     // upper, middle, lower
    // Lines are one font size apart, so `total` is the height of the block. With a rectangle 100
    // high and a total of 40, middle text starts 30 below the top.
    float y = row == 0 ? c.min.y : row == 1 ? (c.min.y + c.max.y - total) / 2 : c.max.y - total;
    const ImU32 color = ToImGui(item.color);
    for (const Line& line : m_lines) {
        const float x = column == 0 ? c.min.x : column == 1 ? (c.min.x + c.max.x - line.width) / 2 : c.max.x - line.width;
        list.AddText(&font, size, {x, y}, color, line.begin, line.end);
        y += size;
    }
}

}  // namespace kiko::window
