#pragma once
// Renders the pictures of objects that UI images show (platform/ui/ModelPicture.h) into textures
// of their own, offscreen, through the world renderer: a picture is rendered when it first shows
// and again only when its version moves or it is drawn at another size, never merely because a
// frame passes. A picture that no longer shows gives its texture back at the next frame.
// Needs the window's GL context current for its whole life.

#include "platform/window/Canvas.h"
#include "platform/window/Snapshot.h"
#include "platform/window/WorldRenderer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kiko::window {

class PictureRenderer {
public:
    PictureRenderer() = default;
    PictureRenderer(const PictureRenderer&) = delete;
    PictureRenderer& operator=(const PictureRenderer&) = delete;
    ~PictureRenderer();

    /// Renders the pictures of `snapshot`'s UI items that are new or changed and gives every
    /// such item its picture's texture.
    void Update(Snapshot& snapshot, WorldRenderer& world, const Canvas& canvas);
    /// How many pictures were rendered so far.
    [[nodiscard]] int Renders() const { return m_renders; }

    /// The camera that frames `shapes` from in front of `subject`, for a picture of `aspect`
    /// (width / height) and vertical field `fieldOfView` degrees.
    static CameraView Frame(const std::vector<Shape>& shapes, const Transform& subject, float aspect,
                            float fieldOfView);

private:
    struct Entry {
        std::uint64_t version = 0;
        int width = 0, height = 0;
        unsigned texture = 0, depth = 0, framebuffer = 0;
        std::uint64_t frame = 0;
    };
    void Render(const ModelPicture& picture, Entry& entry, WorldRenderer& world);
    static void Free(Entry& entry);

    // Pictures live at least as long as the frame they are drawn in; a picture made where a gone
    // one lived has another version, so it is rendered anew.
    std::unordered_map<const ModelPicture*, Entry> m_entries;
    std::vector<Shape> m_shapes;  // scratch of Render
    std::uint64_t m_frame = 0;
    int m_renders = 0;
};

}  // namespace kiko::window
