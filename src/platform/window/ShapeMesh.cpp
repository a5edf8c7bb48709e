/*
 * Turns a model part into a plain list of triangle corners with the part's size already worked in.
 * AppendPart picks the builder by shape: spheres, capsules, cylinders and cones come down to a
 * profile turned by Lathe, while boxes and extrusions write their faces through Quad or as fans.
 * The builders only append to the caller's list and keep nothing between calls.
 */
#include "platform/window/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kiko::window {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void Quad(std::vector<Vector3>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

void Box(const Vector3& size, std::vector<Vector3>& out) {
    const Vector3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n(0), u(0), w(0);
            // The face's centre, with u and w the half edges beside it. Neither flips with the
            // sign, so opposite faces wind alike seen along the axis, and winding does not tell
            // outside from inside.
            n[axis] = sign * h[axis];
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            w[(axis + 2) % 3] = h[(axis + 2) % 3];
            Quad(out, n - u - w, n + u - w, n + u + w, n - u + w);
        }
}

// A box whose edges are cut at 45° over `radius`: a grid on each face through the edge lines,
// each point pushed from the inner box out along its direction by the radius.
void RoundedBox(const Vector3& size, float radius, std::vector<Vector3>& out) {
    const Vector3 h = size * 0.5f;
    // A radius beyond the smallest half extent would turn the inner box inside out.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 inner = h - Vector3(r);
    auto place = [&](Vector3 p) {
        // The corners of a face's middle cell lie straight out from the inner box and stay put.
        // With half extent 0.5 and radius 0.1, an edge point moves from 0.5 to 0.4 + 0.0707 on
        // both axes across the edge. The result depends on the point alone, so neighbouring faces
        // meet without gaps.
        const Vector3 core = glm::clamp(p, -inner, inner);
        const Vector3 d = p - core;
        const float length = glm::length(d);
        return length > 1e-6f ? core + d / length * r : p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3;
            const int wa = (axis + 2) % 3;
            const std::array<float, 4> us{-h[ua], -inner[ua], inner[ua], h[ua]};
            const std::array<float, 4> ws{-h[wa], -inner[wa], inner[wa], h[wa]};
            auto at = [&](std::size_t i, std::size_t j) {
                Vector3 p(0);
                p[axis] = sign * h[axis];
                p[ua] = us[i];
                p[wa] = ws[j];
                return place(p);
            };
            for (std::size_t i = 0; i < 3; ++i)
                for (std::size_t j = 0; j < 3; ++j) {
                    // With radius 0 the outer strips have no width, and with the largest radius a
                    // middle strip has none; such cells would give empty triangles.
                    if (us[i] == us[i + 1] || ws[j] == ws[j + 1]) continue;
                    Quad(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
        }
}

// A profile of (radius, height) shares turned about y: radius 1 is half the width (x) and depth
// (z), height 0..1 spans the size from bottom to top.
void Lathe(const std::vector<Vector2>& profile, const Vector3& size, int segments, std::vector<Vector3>& out) {
    const int n = std::max(segments, 3);
    auto at = [&](const Vector2& p, int s) {
        // The wrap makes the last column reuse angle 0 exactly, so the seam closes without a
        // rounding gap.
        const float a = 2 * kPi * static_cast<float>(s % n) / static_cast<float>(n);
        return Vector3(std::cos(a) * p.x * size.x * 0.5f, (p.y - 0.5f) * size.y, std::sin(a) * p.x * size.z * 0.5f);
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < n; ++s) {
            const Vector2& lo = profile[k];
            const Vector2& hi = profile[k + 1];
            // A ring on the axis is a single point, so one triangle per segment replaces the quad
            // there; two such rings enclose no surface.
            if (lo.x <= 0 && hi.x <= 0) continue;
            if (lo.x <= 0) out.insert(out.end(), {at(lo, s), at(hi, s + 1), at(hi, s)});
            else if (hi.x <= 0) out.insert(out.end(), {at(lo, s), at(lo, s + 1), at(hi, s)});
            else Quad(out, at(lo, s), at(lo, s + 1), at(hi, s + 1), at(hi, s));
        }
}

void Sphere(const Vector3& size, int segments, std::vector<Vector3>& out) {
    const int rings = std::max(3, segments / 2 + 1);
    std::vector<Vector2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(std::sin(polar), 0.5f - 0.5f * std::cos(polar));
    }
    Lathe(profile, size, segments, out);
}

void Capsule(const Vector3& size, int segments, std::vector<Vector3>& out) {
    // The share of the height that one round end takes: 0.6 wide and 1.8 high gives 0.3 / 1.8 =
    // 0.167. At 0.5 the two ends use up the height, so a capsule wider than high gets flattened
    // ends.
    const float cap = std::min(0.5f, size.x * 0.5f / std::max(size.y, 1e-4f));
    constexpr int kSteps = 3;
    std::vector<Vector2> profile{{0, 0}};
    for (int k = 1; k <= kSteps; ++k) {
        const float a = kPi / 2 * static_cast<float>(k) / kSteps;
        profile.emplace_back(std::sin(a), cap * (1 - std::cos(a)));
    }
    for (int k = kSteps - 1; k >= 0; --k) {
        const float a = kPi / 2 * static_cast<float>(k) / kSteps;
        profile.emplace_back(std::sin(a), 1 - cap * (1 - std::cos(a)));
    }
    Lathe(profile, size, segments, out);
}

// An outline in x and y pushed out along z: the sides, and each face as a fan from its centre.
void Extrusion(const std::vector<Vector2>& outline, const Vector3& size, std::vector<Vector3>& out) {
    // Fewer than three points enclose no area. The fan needs each edge to be visible from the mean
    // of the points, which holds for a convex outline.
    if (outline.size() < 3) return;
    Vector2 centre(0);
    for (const Vector2& p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    const float z = size.z * 0.5f;
    auto at = [&](const Vector2& p, float depth) { return Vector3(p.x * size.x, p.y * size.y, depth); };
    for (std::size_t k = 0; k < outline.size(); ++k) {
        const Vector2& a = outline[k];
        const Vector2& b = outline[(k + 1) % outline.size()];
        Quad(out, at(a, -z), at(b, -z), at(b, z), at(a, z));
        out.insert(out.end(), {at(centre, z), at(a, z), at(b, z)});
        // a and b change places so that the back face winds like the front when each is seen from
        // outside.
        out.insert(out.end(), {at(centre, -z), at(b, -z), at(a, -z)});
    }
}

}  // namespace

void AppendPart(const ModelPart& part, std::vector<Vector3>& out) {
    using S = ModelPart::Shape;
    const Vector3& size = part.size;
    switch (part.shape) {
        case S::Box: Box(size, out); break;
        case S::RoundedBox: RoundedBox(size, part.radius, out); break;
        case S::Sphere: Sphere(size, part.segments, out); break;
        case S::Capsule: Capsule(size, part.segments, out); break;
        // The profile starts and ends on the axis, which closes both caps: 12 segments give 12 +
        // 24 + 12 triangles.
        case S::Cylinder: Lathe({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, size, part.segments, out); break;
        case S::Cone: Lathe({{0, 0}, {1, 0}, {0, 1}}, size, part.segments, out); break;
        case S::Lathe: Lathe(part.profile, size, part.segments, out); break;
        case S::Extrusion: Extrusion(part.profile, size, out); break;
    }
}

}  // namespace kiko::window
