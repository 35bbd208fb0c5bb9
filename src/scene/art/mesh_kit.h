// Putting models together from the engine's primitives: each part placed, turned and
// coloured in one call.
#pragma once

#include "platform/mesh.h"

namespace art {

using engine::Color;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// Appends `part` (built white or painted) at `position`, turned by `euler` degrees,
// with its vertex colours multiplied by `color`.
void Put(Mesh& model, const Mesh& part, const Vector3& position, const Color& color,
         const Vector3& euler = Vector3(0.0f), const Vector3& scale = Vector3(1.0f));
// The same part once on each side: at (x, y, z) and mirrored to (-x, y, z).
void PutPair(Mesh& model, const Mesh& part, const Vector3& position, const Color& color,
             const Vector3& euler = Vector3(0.0f));
// A wheel: a tyre with a hub, its axle along x, centred.
Mesh Wheel(float radius, float width, const Color& hub);

}  // namespace art
