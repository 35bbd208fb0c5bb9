// Scenery models around the board, per environment skin (9 city blocks with trees and
// lamp posts, 10 seaside with sand, palms and beach huts, 11 snow with pines and
// chalets), the board's kerb and the coin and key. Models stand on y = 0 at their
// centre unless said otherwise.
#pragma once

#include "platform/mesh.h"

namespace art {

// A tree of the skin: a round leafy tree (city), a palm (seaside), a snowy pine (snow);
// `variant` changes its size and shape a little.
engine::Mesh TreeMesh(int environmentSkin, int variant);
// A house of the skin, about 2.4 x 2.4 at its foot: an office block, a beach hut, a
// chalet. Its walls carry the paint mask: "_SwappableColor" gives them their colour.
engine::Mesh BuildingMesh(int variant, int environmentSkin);
// The wall colour a house of the skin is built with (before the scene's colour group
// picks new ones).
engine::Color HouseColor(int variant, int environmentSkin);
engine::Mesh LampPostMesh();
// Small things for the gaps: a bush, a bench, a rock; beach umbrella; snowman.
engine::Mesh PropMesh(int variant, int environmentSkin);
// A low kerb one unit long along x (stretched by its scale), top at y = 0.06.
engine::Mesh KerbMesh();
// The coin lying flat (radius 0.25, 0.07 thick, centred) and the key standing up.
engine::Mesh CoinMesh();
engine::Mesh KeyMesh();

}  // namespace art
