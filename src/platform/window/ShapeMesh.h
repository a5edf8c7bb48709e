#pragma once
// Triangle lists of the shapes the window draws, built once and uploaded: model parts in their own
// size (a rounded box's edges, a capsule's ends and a lathe's profile do not scale), and unit
// primitives centred on the origin for MeshRenderer shapes. Three positions per triangle; the
// shader shades each face flat, so no normals are kept.

#include "platform/render/Model.h"

#include <vector>

namespace kiko::window {

/// Appends the triangles of `part` centred on the origin, in metres.
void AppendPart(const ModelPart& part, std::vector<Vector3>& out);

}  // namespace kiko::window
