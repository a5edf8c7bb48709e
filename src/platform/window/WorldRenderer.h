#pragma once
// Draws the 3D part of a snapshot with OpenGL 3.3: every shape as its primitive or model part in
// its colour, faces shaded flat under the sun and the sky's and ground's light, fading into the
// sky far off, a ground reaching the horizon, particles as round fading points, all seen from the
// snapshot's camera. Needs the window's GL context current for its whole life.

#include "platform/window/Canvas.h"
#include "platform/window/Snapshot.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kiko::window {

class WorldRenderer {
public:
    WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    /// Clears the window and draws the world into the canvas (only a backdrop without a camera).
    void Draw(const Snapshot& snapshot, const Canvas& canvas);
    /// Draws `shapes` seen from `camera` into `framebuffer` (a colour texture of `width` ×
    /// `height` with a depth buffer), under the sun with their shadows, over the sky and the
    /// ground when `sky`, else see-through around them. Leaves the window's framebuffer bound.
    void DrawPicture(const std::vector<Shape>& shapes, const CameraView& camera, unsigned framebuffer, int width,
                     int height, bool sky);
    /// Where a world point appeared in the last drawn frame, in window pixels; nothing when it
    /// was behind the camera or no camera was live.
    [[nodiscard]] std::optional<Vector2> Project(const Vector3& world) const;

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };

    static Mesh Upload(const std::vector<Vector3>& triangles);
    static void Free(Mesh& mesh);
    /// The meshes of a model's parts, built at its first sight; a part drawn in another's mesh has
    /// an empty one.
    const std::vector<Mesh>& MeshesOf(const Model& model);
    /// Where a scene is drawn: a framebuffer and the rectangle in it, in its pixels.
    struct Viewport {
        unsigned framebuffer = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// Draws `shapes` (and `particles`, when given) from `camera` into `viewport`, their shadows
    /// about `focus`, the sky and the ground behind them when `sky`; returns the view-projection.
    glm::mat4 DrawScene(const std::vector<Shape>& shapes, const std::vector<ParticleCloud>* particles,
                        const CameraView& camera, const Viewport& viewport, const Vector3& focus, bool sky, float time);
    /// Renders the sun's depth map around `focus`, then binds `framebuffer` again; returns the
    /// sun's view-projection.
    glm::mat4 DrawShadows(const std::vector<Shape>& shapes, const Vector3& focus, unsigned framebuffer);
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const Color& color, bool lit, bool water = false) const;
    void DrawShape(const Shape& shape);
    /// The particles seen by the camera of vertical field `fieldOfView` on a view `height` pixels tall.
    void DrawParticles(const std::vector<ParticleCloud>& particles, float fieldOfView, float height);

    unsigned m_program = 0;
    // Where the program drawing now takes a shape's placement, colour and lighting.
    struct Pass {
        int model = -1, color = -1, lit = -1, water = -1;
    };
    Pass m_pass, m_scenePass, m_shadowPass;
    int m_uShadowViewProj = -1;
    unsigned m_shadowProgram = 0, m_shadowFbo = 0, m_shadowMap = 0;
    int m_uShadowPassViewProj = -1;
    int m_uViewProj = -1, m_uLight = -1, m_uEye = -1, m_uSky = -1, m_uTime = -1;
    unsigned m_skyProgram = 0, m_skyVao = 0;
    int m_uSkyInverseViewProj = -1, m_uSkyEye = -1;
    unsigned m_pointProgram = 0;
    int m_uPointViewProj = -1, m_uPointColor = -1, m_uPointSize = -1;
    unsigned m_pointVao = 0, m_pointVbo = 0;
    std::vector<glm::vec4> m_points;  // place and share of life, of every particle drawn
    Mesh m_box, m_sphere, m_cylinder, m_plane;
    // Models are assets that live as long as the engine, so their address names them.
    std::unordered_map<const Model*, std::vector<Mesh>> m_models;
    const Model* m_lastModel = nullptr;
    const std::vector<Mesh>* m_lastMeshes = nullptr;

    bool m_hasCamera = false;
    glm::mat4 m_viewProj{1};
    Canvas m_canvas;
};

}  // namespace kiko::window
