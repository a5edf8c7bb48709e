/*
 * Keeps one offscreen texture with its depth buffer and framebuffer for each picture in view, and
 * writes the texture into the UI items that show it. Update walks the items, makes or resizes
 * entries, has Render redraw those whose version differs, then frees the entries no item asked
 * for. Render gets the shapes through ReadPicture and takes the camera from the picture's own view
 * or, lacking one, from Frame. Update must come after the snapshot is read and before its UI items
 * are drawn.
 */
#include "platform/window/PictureRenderer.h"

#include "platform/window/Gl.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiko::window {
namespace {

// Pictures are rendered at twice their size on the screen and shrunk through mipmaps, which
// smooths their edges; within these bounds in texels.
constexpr float kOversample = 2;
constexpr int kSmallest = 8;
constexpr int kLargest = 1024;

}  // namespace

PictureRenderer::~PictureRenderer() {
    for (auto& [picture, entry] : m_entries) Free(entry);
}

// Deleting the name 0 does nothing in OpenGL, so an entry that was never rendered may be freed
// too. The reset makes Render create new objects.
void PictureRenderer::Free(Entry& entry) {
    glDeleteFramebuffers(1, &entry.framebuffer);
    glDeleteRenderbuffers(1, &entry.depth);
    glDeleteTextures(1, &entry.texture);
    entry = {};
}

CameraView PictureRenderer::Frame(const std::vector<Shape>& shapes, const Transform& subject, float aspect,
                                  float fieldOfView) {
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high(std::numeric_limits<float>::lowest());
    for (const Shape& shape : shapes) {
        // The shape's box in the world: its centre and its half extents turned by its placement.
        const Vector3 centre(shape.model[3]);
        const glm::mat3 turn(shape.model);
        const Vector3 half = shape.size * 0.5f;
        // Absolute columns give the box that encloses the turned shape, with the matrix's scale
        // included. A cube of half extent 1 turned 45° about y reaches 1.41 along x and z.
        const Vector3 reach = glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y + glm::abs(turn[2]) * half.z;
        low = glm::min(low, centre - reach);
        high = glm::max(high, centre + reach);
    }
    CameraView view;
    view.fieldOfView = fieldOfView;
    if (shapes.empty()) return view;
    const Vector3 middle = (low + high) * 0.5f;
    const Vector3 extent = high - low;
    Vector3 front = subject.Rotation() * Vector3(0, 0, 1);
    front.y = 0;
    // A subject facing straight up or down has no horizontal front left to normalise, so +z is
    // used.
    front = glm::length(front) > 1e-4f ? glm::normalize(front) : Vector3(0, 0, 1);
    // Far enough back that the box's height and its width across the view fit, with a margin.
    const float across = std::abs(front.z) * extent.x + std::abs(front.x) * extent.z;
    // The box's depth along the view. Half of it is added to the distance so that the nearest face
    // fits, not just the middle: a 2 m cube at 90° and aspect 1 gives 1.05 * 1 + 1 = 2.05 m.
    const float along = std::abs(front.x) * extent.x + std::abs(front.z) * extent.z;
    const float slope = std::tan(glm::radians(fieldOfView) / 2);
    const float distance =
        1.05f * std::max(extent.y / 2 / slope, across / 2 / (slope * std::max(aspect, 0.1f))) + along / 2;
    view.position = middle + front * distance;
    view.rotation = glm::quatLookAtLH(-front, Vector3(0, 1, 0));
    return view;
}

void PictureRenderer::Update(Snapshot& snapshot, WorldRenderer& world, const Canvas& canvas) {
    // Above 0 from the first call on, so the frame 0 of a new entry reads as not yet seen.
    ++m_frame;
    std::size_t live = 0;
    for (UiItem& item : snapshot.ui) {
        if (!item.picture) continue;
        // Its shape on the screen, shrunk as a whole where it would be too large.
        const float wide = std::max(item.rect.width, 1.0f) * canvas.Scale() * kOversample;
        const float tall = std::max(item.rect.height, 1.0f) * canvas.Scale() * kOversample;
        // The longer side sets the shrinking: a 1920 x 1080 rectangle at scale 2/3 asks for 2560 x
        // 1440 texels, so fit is 0.4 and the texture 1024 x 576.
        const float fit = std::min(1.0f, static_cast<float>(kLargest) / std::max(wide, tall));
        const int width = std::max(kSmallest, static_cast<int>(std::lround(wide * fit)));
        const int height = std::max(kSmallest, static_cast<int>(std::lround(tall * fit)));
        auto [it, added] = m_entries.try_emplace(item.picture);
        Entry& entry = it->second;
        if (entry.frame != m_frame) ++live;
        entry.frame = m_frame;
        if (entry.width != width || entry.height != height) {
            Free(entry);
            // Free wiped the mark as well; without it the sweep below would drop the entry just
            // used.
            entry.frame = m_frame;
            entry.width = width;
            entry.height = height;
        }
        // A new or resized entry holds version 0, so a picture's version must not be 0 or it would
        // not be rendered.
        if (entry.version != item.picture->Version()) Render(*item.picture, entry, world);
        item.texture = entry.texture;
    }
    // Only when a picture went out of sight is there anything to give back.
    if (m_entries.size() <= live) return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.frame == m_frame) {
            ++it;
            continue;
        }
        Free(it->second);
        it = m_entries.erase(it);
    }
}

void PictureRenderer::Render(const ModelPicture& picture, Entry& entry, WorldRenderer& world) {
    if (!entry.framebuffer) {
        glGenTextures(1, &entry.texture);
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // This filter needs the full mipmap chain, which is built after the draw; until then the
        // texture is incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &entry.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, entry.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, entry.width, entry.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &entry.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, entry.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, entry.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, entry.depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ReadPicture(picture, m_shapes);
    const float aspect = static_cast<float>(entry.width) / static_cast<float>(entry.height);
    CameraView camera;
    if (const Transform* view = picture.View()) {
        camera.position = view->Position();
        camera.rotation = view->Rotation();
        camera.fieldOfView = picture.fieldOfView;
    } else {
        // Needs a subject; the snapshot's reader passes on only pictures that have one.
        camera = Frame(m_shapes, picture.Subject()->transform, aspect, picture.fieldOfView);
    }
    world.DrawPicture(m_shapes, camera, entry.framebuffer, entry.width, entry.height, picture.sky);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    entry.version = picture.Version();
    ++m_renders;
}

}  // namespace kiko::window
