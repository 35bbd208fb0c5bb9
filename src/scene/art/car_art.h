// Low-poly car models for every car kind and car skin: a rounded body on four wheels, a
// cabin with windows darker than the body, front lights and rear lights so the driving
// direction always shows; the lorry longer, with a cargo box. Each skin changes shape
// details (bumpers, roof, spoiler, wheels), not only colour.
//
// Models face +z, stand on y = 0 and are centred on their footprint of w x l cells (one
// cell per world unit), inside it with a small margin. Body panels carry the paint mask
// (palette.h): "_SwappableColor" colours them, everything else keeps its own colour.
#pragma once

#include "platform/mesh.h"

namespace art {

// Car skins by product id: 0 classic hatchback, 1 sports car, 2 retro cab.
enum class CarSkin { Classic = 0, Sport = 1, Retro = 2 };

// A car (one cell wide, whatever the footprint) or a lorry of `width` x `length` cells in
// `skin` (ids beyond the known skins wrap around).
engine::Mesh CarMesh(int width, int length, int skin);
engine::Mesh LorryMesh(int width, int length, int skin);

}  // namespace art
