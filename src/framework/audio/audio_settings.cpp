// Reading the audio settings asset, with the bad-input rules of every data asset.
#include "framework/audio/audio_settings.h"

#include "framework/bootstrap/asset_fields.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace Korvane {

namespace {

const char* const kOwner = "[AudioSettings]";

// A clip named by the asset, or null (reported) when the name or the file is unusable.
std::shared_ptr<engine::AudioClip> LoadClip(const AssetFields& fields, const std::string& field,
                                            const std::string& name) {
  if (!AudioSettings::IsSoundFileName(name)) {
    fields.Report(field, "\"" + name + "\" is not a .wav file name of the sound folder; left out");
    return nullptr;
  }
  std::string error;
  auto clip = engine::AudioClip::Load(engine::Files::Join(AudioSettings::SoundsFolder(), name), &error);
  if (!clip) fields.Report(field, error + "; left out");
  return clip;
}

int Milliseconds(const AssetFields& fields, const char* field) {
  const int value = fields.Int(field, 0);
  if (value >= 0) return value;
  fields.Report(field, "a duration cannot be negative; using 0");
  return 0;
}

}  // namespace

std::string AudioSettings::SoundsFolder() {
  return engine::Files::Join(engine::Application::streamingAssetsPath(), "sounds");
}

bool AudioSettings::IsSoundFileName(const std::string& name) {
  if (name.size() <= 4 || name.find_first_of("/\\") != std::string::npos) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".wav";
}

std::shared_ptr<AudioSettings> AudioSettings::LoadDefault() {
  return Load(engine::Files::Join(engine::Application::dataAssetsPath(), kFileName));
}

std::shared_ptr<AudioSettings> AudioSettings::Load(const std::string& path) {
  if (!engine::Files::Exists(path)) {
    engine::Log::Error("[AudioSettings]: " + path + ": no such file");
    return nullptr;
  }
  auto settings = std::make_shared<AudioSettings>();
  const std::optional<AssetFields> fields = AssetFields::ReadFile(path, kOwner);
  if (!fields) {
    engine::Log::Error("[AudioSettings]: using the defaults");
    return settings;
  }
  settings->isMusicEnabled = fields->Bool("isMusicEnabled", true);
  settings->isAudioEnabled = fields->Bool("isAudioEnabled", true);
  const auto music = fields->StringList("musicAudioClips");
  for (std::size_t i = 0; i < music.size(); ++i) {
    if (!music[i]) continue;
    if (auto clip = LoadClip(*fields, "musicAudioClips[" + std::to_string(i) + "]", *music[i]))
      settings->musicAudioClips.push_back(std::move(clip));
  }
  if (const auto sounds = fields->Object("sounds"))
    if (const std::string test = sounds->String("testSound"); !test.empty())
      settings->sounds.testSound = LoadClip(*sounds, "testSound", test);
  if (const auto vibrations = fields->Object("vibrations")) {
    settings->vibrations.shortVibration = Milliseconds(*vibrations, "shortVibration");
    settings->vibrations.longVibration = Milliseconds(*vibrations, "longVibration");
  }
  return settings;
}

}  // namespace Korvane
