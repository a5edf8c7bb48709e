// Sections: shaders; meshes; drawing.

#include "platform/window/WorldRenderer.h"

#include "platform/window/Gl.h"
#include "platform/window/ShapeMesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kiko::window {
namespace {

// The sky at the horizon (where the fog fades to) and overhead.
constexpr Vector3 kSky{0.74f, 0.84f, 0.92f};
constexpr Vector3 kZenith{0.36f, 0.58f, 0.88f};
constexpr Vector3 kBackdrop{0.78f, 0.82f, 0.88f};
constexpr Color kGround{0.45f, 0.6f, 0.38f, 1};
// The ground is centred under the camera, so its nearest edge is 400 m off. Fog is complete at 270
// m, so that edge has already faded into the horizon colour; a smaller plane must still reach past
// the fog.
constexpr float kGroundSize = 800;
// The sun's depth map: its size in texels, and how far from its centre it reaches, in metres.
constexpr int kShadowSize = 1536;
constexpr float kShadowReach = 30;
// Sunlight travels down, to the right and a little towards -z.
const Vector3 kLight = glm::normalize(Vector3(0.55f, -1.0f, -0.25f));

// ---- Shaders --------------------------------------------------------------------------------

constexpr const char* kVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Meshes carry positions only, so the face normal comes from the screen derivatives of vWorld;
// flipping it towards the eye makes winding irrelevant. Sunlit returns 1 outside the depth map, so
// ground beyond the shadow square stays fully lit instead of dark. Fog is mixed in last, after
// light and water, so distant things reach the plain horizon colour: none up to 70 m, half at 170
// m, all from 270 m. Ripples scale the colour between 0.74 and 1.06, and glints start once the two
// waves average above 0.8.
constexpr const char* kFragment = R"(in vec3 vWorld;
out vec4 oColor;
uniform vec4 uColor;
uniform int uLit;
uniform int uWater;
uniform float uTime;
uniform vec3 uLight;
uniform vec3 uEye;
uniform vec3 uSky;
uniform mat4 uShadowViewProj;
uniform sampler2DShadow uShadow;
// How much of the sun reaches this point: four taps of the sun's depth map around it.
float Sunlit() {
    vec4 s = uShadowViewProj * vec4(vWorld, 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
    float lit = 0.0;
    lit += texture(uShadow, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z));
    lit += texture(uShadow, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z));
    lit += texture(uShadow, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z));
    lit += texture(uShadow, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z));
    return lit * 0.25;
}
void main() {
    vec3 color = uColor.rgb;
    if (uWater == 1) {
        // Two trains of ripples drifting downstream (+x) and across, with glints on their crests.
        float a = sin(vWorld.x * 0.9 + vWorld.z * 0.35 - uTime * 1.6);
        float b = sin(vWorld.z * 1.1 - vWorld.x * 0.4 - uTime * 1.1 + 1.7);
        color *= 0.9 + 0.08 * (a + b);
        color += vec3(0.3) * smoothstep(0.8, 0.97, 0.5 * (a + b));
    }
    // Each face is shaded flat, by the normal of its plane turned towards the eye.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    if (uLit == 1) {
        // Sun, plus soft light from the sky above and the grass below.
        vec3 ambient = mix(vec3(0.32, 0.3, 0.22), vec3(0.5, 0.56, 0.66), 0.5 + 0.5 * n.y);
        color *= ambient + vec3(1.0, 0.95, 0.85) * 0.62 * max(dot(n, -uLight), 0.0) * Sunlit();
    }
    float fog = clamp((length(vWorld - uEye) - 70.0) / 200.0, 0.0, 1.0);
    oColor = vec4(mix(color, uSky, fog), uColor.a);
}
)";

// The sun's depth map: only depth is written.
constexpr const char* kShadowVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kShadowFragment = R"(void main() {}
)";

// The sky behind everything: one triangle over the screen, each pixel coloured by how high its
// direction looks, from the haze at the horizon to a deeper blue overhead.
constexpr const char* kSkyVertex = R"(uniform mat4 uInverseViewProj;
out vec4 vFar;
void main() {
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vFar = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(in vec4 vFar;
out vec4 oColor;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
void main() {
    float up = clamp(normalize(vFar.xyz / vFar.w - uEye).y, 0.0, 1.0);
    oColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
)";

// A particle: its place and its age as a share of its life (w); it shrinks a little and fades.
constexpr const char* kPointVertex = R"(layout(location = 0) in vec4 aParticle;
uniform mat4 uViewProj;
uniform float uSize;
out float vLife;
void main() {
    gl_Position = uViewProj * vec4(aParticle.xyz, 1.0);
    vLife = aParticle.w;
    gl_PointSize = max(2.0, uSize * (1.0 - 0.5 * vLife) / max(gl_Position.w, 0.1));
}
)";

// r is the squared distance from the point's middle, so 0.25 cuts the square sprite to a disc of
// radius 0.5. Alpha falls with the square of the age: at half its life a particle keeps 75% of it,
// at the end none.
constexpr const char* kPointFragment = R"(in float vLife;
out vec4 oColor;
uniform vec4 uColor;
void main() {
    vec2 d = gl_PointCoord - vec2(0.5);
    float r = dot(d, d);
    if (r > 0.25) discard;
    oColor = vec4(uColor.rgb * (1.15 - r), uColor.a * (1.0 - vLife * vLife));
}
)";

// Joins kShaderVersion, kShaderPrecision and the body into one source. The order matters, because
// GLSL accepts a #version line only ahead of everything else; the sources above therefore have
// none. On failure the shader is deleted and the driver's log, cut to 1023 characters, goes into
// the exception.
unsigned Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    const std::array<const char*, 3> parts{kShaderVersion, kShaderPrecision, source};
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the window's shader does not compile: ") + log.data());
    }
    return shader;
}

unsigned Link(const char* vertex, const char* fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        throw std::runtime_error("the window's shaders do not link");
    }
    return program;
}

// A fixed spread of numbers in 0..1 for particle `index` and `salt` (the same every frame).
float Scatter(int index, int salt) {
    // Unsigned arithmetic wraps, so large indices are well defined. The shifts fold high bits down
    // because only the low 16 are kept; dividing by 65535 puts the result in 0..1, both ends
    // included.
    auto h = static_cast<std::uint32_t>(index) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The direction particle `index` of `count` leaves in: spread evenly over a sphere (a golden-angle
// spiral), or within a cone of `spread` degrees about up.
Vector3 ParticleDirection(const ParticleSystem& system, int index, int count) {
    // The half step keeps shares strictly inside 0..1. For a sphere of 4, y runs 0.75, 0.25,
    // -0.25, -0.75; equal steps in height cut equal areas of a sphere. In the cone the square root
    // does the same job for the angle, so particles do not crowd around the axis.
    const float share = (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    const float angle = static_cast<float>(index) * 2.39996323f;
    const float y = system.shape == ParticleSystem::Shape::Sphere
                        ? 1 - 2 * share
                        : std::cos(glm::radians(system.spread) * std::sqrt(share));
    const float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {r * std::cos(angle), y, r * std::sin(angle)};
}

}  // namespace

// Builds every GL object except the model meshes, which MeshesOf uploads on first use. A GL
// context must be current, here and in the destructor.
WorldRenderer::WorldRenderer() {
    m_program = Link(kVertex, kFragment);
    m_uViewProj = glGetUniformLocation(m_program, "uViewProj");
    m_scenePass = {glGetUniformLocation(m_program, "uModel"), glGetUniformLocation(m_program, "uColor"),
                   glGetUniformLocation(m_program, "uLit"), glGetUniformLocation(m_program, "uWater")};
    m_uTime = glGetUniformLocation(m_program, "uTime");
    m_uShadowViewProj = glGetUniformLocation(m_program, "uShadowViewProj");
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "uShadow"), 0);
    glUseProgram(0);
    m_shadowProgram = Link(kShadowVertex, kShadowFragment);
    m_uShadowPassViewProj = glGetUniformLocation(m_shadowProgram, "uViewProj");
    // The depth-only program has no colour, lit or water uniform. GL ignores writes to location
    // -1, so DrawMesh can run unchanged in both passes.
    m_shadowPass = {glGetUniformLocation(m_shadowProgram, "uModel"), -1, -1, -1};

    glGenTextures(1, &m_shadowMap);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed for the shader's sampler2DShadow: a lookup returns the outcome of the comparison, 1
    // where the point is no farther from the sun than the stored depth, rather than the depth
    // itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_uLight = glGetUniformLocation(m_program, "uLight");
    m_uEye = glGetUniformLocation(m_program, "uEye");
    m_uSky = glGetUniformLocation(m_program, "uSky");
    m_skyProgram = Link(kSkyVertex, kSkyFragment);
    m_uSkyInverseViewProj = glGetUniformLocation(m_skyProgram, "uInverseViewProj");
    m_uSkyEye = glGetUniformLocation(m_skyProgram, "uEye");
    glUseProgram(m_skyProgram);
    glUniform3f(glGetUniformLocation(m_skyProgram, "uHorizon"), kSky.r, kSky.g, kSky.b);
    glUniform3f(glGetUniformLocation(m_skyProgram, "uZenith"), kZenith.r, kZenith.g, kZenith.b);
    glUseProgram(0);
    // Holds no attributes, as the vertex shader makes its corners from gl_VertexID, but a core
    // profile refuses to draw with no vertex array bound.
    glGenVertexArrays(1, &m_skyVao);
    m_pointProgram = Link(kPointVertex, kPointFragment);
    m_uPointViewProj = glGetUniformLocation(m_pointProgram, "uViewProj");
    m_uPointColor = glGetUniformLocation(m_pointProgram, "uColor");
    m_uPointSize = glGetUniformLocation(m_pointProgram, "uSize");

    auto unit = [](ModelPart::Shape shape, int segments) {
        ModelPart part;
        part.shape = shape;
        part.segments = segments;
        std::vector<Vector3> triangles;
        AppendPart(part, triangles);
        return Upload(triangles);
    };
    m_box = unit(ModelPart::Shape::Box, 4);
    m_sphere = unit(ModelPart::Shape::Sphere, 14);
    m_cylinder = unit(ModelPart::Shape::Cylinder, 14);
    m_plane = Upload({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});

    glGenVertexArrays(1, &m_pointVao);
    glGenBuffers(1, &m_pointVbo);
    glBindVertexArray(m_pointVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_pointVbo);
    glEnableVertexAttribArray(0);
    // The vertex array remembers this buffer, so DrawParticles may refill m_pointVbo every frame
    // without describing the layout again. Four floats: position, then age as a share of life.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
    for (Mesh* mesh : {&m_box, &m_sphere, &m_cylinder, &m_plane}) Free(*mesh);
    for (auto& [model, meshes] : m_models)
        for (Mesh& mesh : meshes)
            if (mesh.vao) Free(mesh);
    glDeleteVertexArrays(1, &m_pointVao);
    glDeleteBuffers(1, &m_pointVbo);
    glDeleteProgram(m_program);
    glDeleteProgram(m_pointProgram);
    glDeleteProgram(m_shadowProgram);
    glDeleteProgram(m_skyProgram);
    glDeleteVertexArrays(1, &m_skyVao);
    glDeleteFramebuffers(1, &m_shadowFbo);
    glDeleteTextures(1, &m_shadowMap);
}

// Takes a plain list of corners, three to a triangle, with no indices; count is the number of
// corners, so the ground plane has 6. The caller owns the mesh and must pass it to Free.
WorldRenderer::Mesh WorldRenderer::Upload(const std::vector<Vector3>& triangles) {
    Mesh mesh;
    mesh.count = static_cast<int>(triangles.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(Vector3)), triangles.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindVertexArray(0);
    return mesh;
}

void WorldRenderer::Free(Mesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    mesh = {};
}

// Cached by the model's address and built on the first call, so later changes to its parts do not
// show and the address must not be reused for another model. The last answer is kept as a
// shortcut, which spares the lookup when consecutive shapes share a model.
const std::vector<WorldRenderer::Mesh>& WorldRenderer::MeshesOf(const Model& model) {
    if (m_lastModel == &model) return *m_lastMeshes;
    auto [it, added] = m_models.try_emplace(&model);
    if (added) {
        // Parts that move and look alike (one bone, one material, one slot) are drawn as one: the
        // first such part's mesh holds the others too, placed relative to it, and theirs stay empty.
        const auto& parts = model.parts;
        const auto placement = [](const ModelPart& part) {
            return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(math::Euler(part.rotation));
        };
        std::vector<Vector3> triangles, own;
        std::vector<bool> taken(parts.size(), false);
        it->second.resize(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (taken[i]) continue;
            triangles.clear();
            AppendPart(parts[i], triangles);
            // Meshes are drawn with the first part's matrix, so the others' vertices must be moved
            // into its space. With unrotated parts at x = 2 and x = 5, the second's vertices shift
            // by +3. This stays right under animation only because merged parts share a bone.
            const glm::mat4 toFirst = glm::inverse(placement(parts[i]));
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                const ModelPart& other = parts[j];
                if (taken[j] || other.bone != parts[i].bone || !(other.material == parts[i].material) ||
                    other.slot != parts[i].slot)
                    continue;
                taken[j] = true;
                own.clear();
                AppendPart(other, own);
                const glm::mat4 to = toFirst * placement(other);
                for (const Vector3& v : own) triangles.emplace_back(to * glm::vec4(v, 1));
            }
            // Stored at the first part's own index, so a shape's part number still finds it; the
            // merged parts' numbers find a mesh with count 0, which DrawShape skips.
            it->second[i] = Upload(triangles);
        }
    }
    m_lastModel = &model;
    m_lastMeshes = &it->second;
    return it->second;
}

// ---- Drawing --------------------------------------------------------------------------------

void WorldRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const Color& color, bool lit, bool water) const {
    // m_pass must match the program in use. DrawShadows and DrawScene set the two together before
    // drawing.
    glUniformMatrix4fv(m_pass.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(m_pass.color, color.r, color.g, color.b, color.a);
    glUniform1i(m_pass.lit, lit ? 1 : 0);
    glUniform1i(m_pass.water, water ? 1 : 0);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
}

void WorldRenderer::DrawShape(const Shape& shape) {
    const auto draw = [&](const Mesh& mesh, const glm::mat4& model) {
        DrawMesh(mesh, model, shape.color, shape.lit, shape.water);
    };
    // Shapes from a model ignore size and mesh. A part number out of range, or one merged into
    // another part, draws nothing.
    if (shape.source) {
        const std::vector<Mesh>& meshes = MeshesOf(*shape.source);
        if (shape.part < meshes.size() && meshes[shape.part].count > 0) draw(meshes[shape.part], shape.model);
        return;
    }
    const Vector3 s = shape.size;
    switch (shape.mesh) {
        case MeshRenderer::Mesh::Box: draw(m_box, glm::scale(shape.model, s)); break;
        case MeshRenderer::Mesh::Sphere: draw(m_sphere, glm::scale(shape.model, s)); break;
        case MeshRenderer::Mesh::Plane: draw(m_plane, glm::scale(shape.model, Vector3(s.x, 1, s.z))); break;
        case MeshRenderer::Mesh::Capsule: {
            // A cylinder between two half-spheres of the capsule's width.
            const float width = std::max(s.x, s.z);
            // A size of (1, 3, 1) gives width 1 and body 2: caps centred at y = -1 and 1, with a
            // cylinder of length 2 between them. When the height is no more than the width, body
            // is 0, both caps fall on the centre and the cylinder is skipped.
            const float body = std::max(0.0f, s.y - width);
            const Vector3 cap(s.x, width, s.z);
            for (float end : {-0.5f, 0.5f})
                draw(m_sphere, glm::scale(glm::translate(shape.model, Vector3(0, end * body, 0)), cap));
            if (body > 0) draw(m_cylinder, glm::scale(shape.model, Vector3(s.x, body, s.z)));
            break;
        }
    }
}

void WorldRenderer::DrawParticles(const std::vector<ParticleCloud>& particles, float fieldOfView, float height) {
    if (particles.empty()) return;
    // Every particle's place follows from its system's age: a burst ages together, a stream
    // sends its particles out one after another through the cycle.
    m_points.clear();
    // All clouds go into one buffer in this order, count points each. The drawing loop below walks
    // the same list with the same counts, so a cloud skipped here would have to be skipped there
    // too.
    for (const ParticleCloud& cloud : particles) {
        const ParticleSystem& system = *cloud.system;
        // The lower limit keeps the fmod and the division by life away from zero.
        const float life = std::max(system.duration, 0.05f);
        for (int k = 0; k < system.count; ++k) {
            float age = cloud.age;
            // Staggers a stream: with life 2, count 4 and age 0.3 the particles are 0.3, 0.8, 1.3
            // and 1.8 old, and each starts over on reaching 2.
            if (system.loop) age = std::fmod(age + life * static_cast<float>(k) / static_cast<float>(system.count), life);
            // A finished burst stays at age = life, where the shader's alpha is 0, so it
            // disappears without being removed from the list.
            age = std::min(age, life);
            const float speed = system.speed * (0.6f + 0.8f * Scatter(k, 1));
            const Vector3 at = cloud.position + ParticleDirection(system, k, system.count) * (speed * age) -
                               Vector3(0, 0.5f * system.gravity * age * age, 0);
            m_points.emplace_back(at, age / life);
        }
    }
    glUseProgram(m_pointProgram);
    glUniformMatrix4fv(m_uPointViewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
    glBindVertexArray(m_pointVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_pointVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_points.size() * sizeof(glm::vec4)), m_points.data(),
                 GL_STREAM_DRAW);
#if !defined(KIKO_GL_ES)  // always on in ES
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so the scene hides particles behind it, but not written, so a
    // particle does not cut holes into those drawn after it.
    glDepthMask(GL_FALSE);
    // Pixels a metre wide at one metre from the camera.
    const float pixelsPerMetre = height / (2 * std::tan(glm::radians(fieldOfView) / 2));
    GLint first = 0;
    for (const ParticleCloud& cloud : particles) {
        const ParticleSystem& system = *cloud.system;
        glUniform4f(m_uPointColor, system.color.r, system.color.g, system.color.b, system.color.a);
        glUniform1f(m_uPointSize, system.size * pixelsPerMetre);
        glDrawArrays(GL_POINTS, first, system.count);
        first += system.count;
    }
    // Must be restored: glClear obeys the depth mask, so the next frame's depth would otherwise
    // not be cleared.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

glm::mat4 WorldRenderer::DrawShadows(const std::vector<Shape>& shapes, const Vector3& focus, unsigned framebuffer) {
    // The sun looks at the ground ahead of the camera through a square a little wider than the
    // reach, from far enough back to see the tallest things in it.
    const Vector3 centre(focus.x, focus.y, focus.z);
    const glm::mat4 view = glm::lookAtLH(centre - kLight * 80.0f, centre, Vector3(0, 0, 1));
    const float r = kShadowReach;
    const glm::mat4 sun = glm::orthoLH_NO(-r, r, -r, r, 1.0f, 160.0f) * view;

    // DrawScene has just set a scissor for the picture, and a scissor limits clears as well as
    // drawing; left on, it would leave part of the depth map stale.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_shadowProgram);
    m_pass = m_shadowPass;
    glUniformMatrix4fv(m_uShadowPassViewProj, 1, GL_FALSE, glm::value_ptr(sun));
    // Pushed back along the slope so that lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // Things well outside the square (the hills, the far trees) cast nothing into it.
    constexpr float kReach = kShadowReach + 12;
    for (const Shape& shape : shapes) {
        // Judged by the shape's origin alone, with 12 m of margin beyond the reach: 40 m off along
        // x still counts, 43 m does not. Unlit shapes cast no shadow.
        const Vector3 at(shape.model[3]);
        if (shape.lit && std::abs(at.x - centre.x) < kReach && std::abs(at.z - centre.z) < kReach) DrawShape(shape);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Only the framebuffer is put back; the viewport and scissor are left changed, so DrawScene
    // calls setViewport again afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return sun;
}

void WorldRenderer::Draw(const Snapshot& snapshot, const Canvas& canvas) {
    m_canvas = canvas;
    const Vector2 origin = canvas.Origin();
    const Vector2 size = canvas.Size();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(canvas.windowWidth), static_cast<GLsizei>(canvas.windowHeight));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const auto x = static_cast<GLint>(std::lround(origin.x));
    // GL counts rows from the bottom, the canvas from the top: in a window 1000 high, a canvas
    // starting at 100 and 700 high gets y = 1000 - 100 - 700 = 200.
    const auto y = static_cast<GLint>(std::lround(canvas.windowHeight - origin.y - size.y));
    const Viewport viewport{0, x, y, static_cast<GLsizei>(std::lround(size.x)),
                            static_cast<GLsizei>(std::lround(size.y))};
    m_hasCamera = snapshot.camera.has_value();
    if (!m_hasCamera) {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const CameraView& camera = *snapshot.camera;
    const Vector3 forward = camera.rotation * Vector3(0, 0, 1);
    // The shadows reach ahead of the camera, on the ground.
    Vector3 focus = camera.position + Vector3(forward.x, 0, forward.z) * kShadowReach * 0.5f;
    // Looking level, the focus is 15 m ahead; looking straight down, it is right below the camera,
    // as only the horizontal part of the view direction counts.
    focus.y = 0;
    m_viewProj = DrawScene(snapshot.shapes, &snapshot.particles, camera, viewport, focus, true, snapshot.time);
    glViewport(0, 0, static_cast<GLsizei>(canvas.windowWidth), static_cast<GLsizei>(canvas.windowHeight));
}

void WorldRenderer::DrawPicture(const std::vector<Shape>& shapes, const CameraView& camera, unsigned framebuffer,
                                int width, int height, bool sky) {
    // Shadows fall about the middle of what is drawn.
    Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Shape& shape : shapes) {
        low = glm::min(low, Vector3(shape.model[3]));
        high = glm::max(high, Vector3(shape.model[3]));
    }
    // With no shapes low and high still hold their extreme starting values, so the camera's place
    // is used instead. Otherwise the lowest origin serves as the ground level.
    Vector3 focus = shapes.empty() ? camera.position : (low + high) * 0.5f;
    focus.y = shapes.empty() ? 0 : low.y;
    // No particles and time 0, so ripples stand still. Passing null also leaves m_viewProj alone,
    // so Project keeps answering for the window's camera.
    DrawScene(shapes, nullptr, camera, Viewport{framebuffer, 0, 0, width, height}, focus, sky, 0);
}

glm::mat4 WorldRenderer::DrawScene(const std::vector<Shape>& shapes, const std::vector<ParticleCloud>* particles,
                                   const CameraView& camera, const Viewport& viewport, const Vector3& focus, bool sky,
                                   float time) {
    const auto setViewport = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, viewport.framebuffer);
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    };
    setViewport();
    // Without the sky the picture is see-through around what it shows.
    if (sky) glClearColor(kSky.r, kSky.g, kSky.b, 1);
    else glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Vector3 forward = camera.rotation * Vector3(0, 0, 1);
    const Vector3 up = camera.rotation * Vector3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(camera.position, camera.position + forward, up);
    const float aspect = static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
    // Left-handed, like the camera's +z forward, with GL's -1..1 depth. The near and far planes
    // are 0.1 m and 600 m; the ground's corners, about 566 m away, still fit.
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, 0.1f, 600.0f);
    const glm::mat4 viewProj = projection * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const glm::mat4 sun = DrawShadows(shapes, focus, viewport.framebuffer);
    setViewport();

    if (sky) {
        glDepthMask(GL_FALSE);
        glUseProgram(m_skyProgram);
        const glm::mat4 inverse = glm::inverse(viewProj);
        glUniformMatrix4fv(m_uSkyInverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3f(m_uSkyEye, camera.position.x, camera.position.y, camera.position.z);
        glBindVertexArray(m_skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    glUseProgram(m_program);
    m_pass = m_scenePass;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glUniformMatrix4fv(m_uShadowViewProj, 1, GL_FALSE, glm::value_ptr(sun));
    glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(m_uLight, kLight.x, kLight.y, kLight.z);
    glUniform3f(m_uEye, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(m_uSky, kSky.r, kSky.g, kSky.b);
    glUniform1f(m_uTime, time);

    if (sky) {
        // The ground follows the camera across the level.
        const glm::mat4 ground = glm::translate(glm::mat4(1), Vector3(camera.position.x, -0.02f, camera.position.z));
        // Not among the shapes, so the ground receives shadows but casts none. The 2 cm drop in
        // the matrix above keeps it from flickering through surfaces at height 0.
        DrawMesh(m_plane, glm::scale(ground, Vector3(kGroundSize, 1, kGroundSize)), kGround, true);
    }
    for (const Shape& shape : shapes) DrawShape(shape);
    if (particles) {
        // DrawParticles reads its matrix from the member, so it has to be set first. Particles
        // come last because they blend over what is already drawn.
        m_viewProj = viewProj;
        DrawParticles(*particles, camera.fieldOfView, static_cast<float>(viewport.height));
    }

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (viewport.framebuffer != 0) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return viewProj;
}

std::optional<Vector2> WorldRenderer::Project(const Vector3& world) const {
    if (!m_hasCamera) return std::nullopt;
    const glm::vec4 clip = m_viewProj * glm::vec4(world, 1);
    // Points on or behind the camera's plane have no place on screen; dividing by a negative w
    // would show them mirrored.
    if (clip.w <= 1e-5f) return std::nullopt;
    const Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    const Vector2 origin = m_canvas.Origin();
    const Vector2 size = m_canvas.Size();
    // Turns y over, as the canvas counts down from the top. With origin (0, 100) and size 400 by
    // 800, ndc (0, 0.5) lands at (200, 300). Points outside the view get a position outside the
    // canvas, not an empty result.
    return Vector2(origin.x + (ndc.x + 1) / 2 * size.x, origin.y + (1 - ndc.y) / 2 * size.y);
}

}  // namespace kiko::window
