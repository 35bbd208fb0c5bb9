// SoundSynth: the game's sounds made from nothing but code (oscillators, envelopes and
// seeded noise), the same samples on every call. The build writes them as the WAV files
// of the sound folder (tools/sfx); the browser page makes them when the game loads them,
// so it downloads none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace SoundSynth {

constexpr int kFrequency = 22050;  // sample frames per second, one channel

// Every sound it makes, by file stem (NAME of NAME.wav), in a fixed order.
const std::vector<std::string>& Names();
// The mono samples of sound `name`, in [-1, 1]; false for a name not in Names().
bool Make(std::string_view name, std::vector<float>& samples);

}  // namespace SoundSynth
