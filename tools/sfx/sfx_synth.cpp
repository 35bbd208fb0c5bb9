// Writes the game's synthesised sounds (src/sound/sound_synth.h) as 16-bit mono WAV
// files, byte-identical every run.
//
//   sfx_synth OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/wav_writer.h"
#include "sound/sound_synth.h"

namespace {

// Writes the bytes under a temporary name beside the target and renames it into place, so a failed
// write leaves an earlier WAV as it was.
bool Write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Stream errors stick, so this one check also catches a failed open or write; the flush brings
    // out errors still held in the buffer.
    if (!file.flush()) return false;
  }
  // The stream's scope has ended, so the file is closed before the rename.
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfx_synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // Tests the code, not the return value, which is false for a directory that already exists.
  if (error) {
    std::fprintf(stderr, "error: %s: cannot create the directory: %s\n", dir.c_str(), error.message().c_str());
    return 2;
  }
  for (const std::string& name : SoundSynth::Names()) {
    std::vector<float> samples;
    SoundSynth::Make(name, samples);
    const std::filesystem::path path = dir / (name + ".wav");
    // The first failure ends the run; sounds already written stay.
    if (!Write(path, engine::EncodeWav(samples, 1, SoundSynth::kFrequency))) {
      std::fprintf(stderr, "error: %s: cannot write the file\n", path.c_str());
      return 2;
    }
  }
  return 0;
}
