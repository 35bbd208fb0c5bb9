// StateHash: one 64-bit fingerprint of the running game's simulation, for replays that
// must come out the same on every build (native and WebAssembly): the frame and game
// time, the stages, counters and balances, the random generator, the camera, and every
// car, obstacle, key and coin on the board, each float by its bits. Pictures, sound and
// the outside services' stand-ins are left out.
#pragma once

#include <string>

namespace StateHash {

// FNV-1a over the fields above, as 16 lower-case hex digits (a JSON number would lose
// bits in a browser).
std::string Compute();

}  // namespace StateHash
