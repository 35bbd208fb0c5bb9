// A text that is the same for two levels exactly when one is the other mirrored or turned
// (the board's symmetries: mirrors, the half turn, and on square boards the quarter
// turns), so generated levels can be told apart from the ones we already have. Facing
// does not count: a car plays the same whichever way its bonnet points.
#pragma once

#include <string>

struct Level;

std::string CanonicalKey(const Level& level);
