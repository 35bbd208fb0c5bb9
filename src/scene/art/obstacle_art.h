// Obstacle models per environment skin (9 city, 10 seaside, 11 snow): traffic cones,
// concrete blocks, and the striped barrier (posts that stay, an arm that lifts). Models
// stand on y = 0, centred on their footprint of w x l cells, lengthwise along z.
#pragma once

#include "platform/mesh.h"

namespace art {

engine::Mesh ConeMesh(int environmentSkin);
engine::Mesh BlockMesh(int width, int length, int environmentSkin);
// The barrier's fixed part: a post with its motor box at the -z end, a rest at +z.
engine::Mesh BarrierPostMesh(int length, int environmentSkin);
// The lifting part: red and white stripes along z at the height of the rest.
engine::Mesh BarrierArmMesh(int length);

}  // namespace art
