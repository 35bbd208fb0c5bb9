// AudioSettings: the project-wide audio data asset (assets/audio_settings.json): which
// channels may play at all, and the music clips. Clips are named by their file in the
// streaming-assets sound folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/data_issue.h"
#include "platform/audio.h"

namespace Korvane {

struct AudioSettings {
  static constexpr const char* kFileName = "audio_settings.json";

  struct Sounds {
    std::shared_ptr<engine::AudioClip> testSound;
  };
  struct Vibrations {
    int shortVibration = 0;  // milliseconds
    int longVibration = 0;
  };

  bool isMusicEnabled = true;  // false: every music play does nothing
  bool isAudioEnabled = true;  // false: every sound play does nothing
  std::vector<std::shared_ptr<engine::AudioClip>> musicAudioClips;  // the pool of PlayRandomMusic
  // Read by no operation; kept as the asset holds them.
  Sounds sounds;
  Vibrations vibrations;

  using LoadResult = AssetLoad<AudioSettings>;
  // Reads the asset's text; a bad field keeps its default and is an issue.
  static LoadResult Parse(std::string_view text, const std::string& fileName);
  // Reads the asset. A missing file is logged and gives null (the controller then
  // reports its missing settings). A file that does not parse, or holds a field of the
  // wrong type, is logged with its position and gives the defaults; the file stays as
  // it is (a shipped asset is never changed). A clip file that cannot be read is logged
  // and left out. Each problem is logged as "[AudioSettings]: FILE:LINE: field: what".
  static std::shared_ptr<AudioSettings> Load(const std::string& path);
  // Load of dataAssetsPath()/audio_settings.json.
  static std::shared_ptr<AudioSettings> LoadDefault();

  // The streaming-assets folder the sound files live in: streamingAssetsPath()/sounds.
  static std::string SoundsFolder();
  // A sound file name from data: a plain name (no folders) ending in exactly ".wav"
  // (any letter case). Anything else is refused, so data cannot reach outside the folder.
  static bool IsSoundFileName(const std::string& name);
};

}  // namespace Korvane
