// Reading the audio settings asset, with the bad-input rules of every data asset.
#include "framework/audio/audio_settings.h"

#include "framework/data/data_reader.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace Korvane {

namespace {

// Turns the JSON text of the audio asset into an AudioSettings by way of tables that pair a field
// name with a reader. LoadDefault picks the path and calls Load, which gives Parse to LoadDataFile
// as the step that applies kFields to the text; that table pulls in the nested ones for sounds and
// vibrations. Fields that name clips go through LoadClip, so the sound files are loaded while the
// asset is being parsed.
constexpr const char* kModule = "AudioSettings";

// A clip named by the asset, or null (reported) when the name or the file is unusable.
std::shared_ptr<engine::AudioClip> LoadClip(DataReader& r, const Json& v, const JsonPath& at) {
  std::string name;
  if (!r.String(v, at, name)) return nullptr;
  // The name is checked before it is joined to the folder, so a name such as "../x.wav" is
  // reported and never becomes a path.
  if (!AudioSettings::IsSoundFileName(name)) {
    r.Error(at, "\"" + name + "\" is not a .wav file name of the sound folder; left out");
    return nullptr;
  }
  std::string error;
  auto clip = engine::AudioClip::Load(engine::Files::Join(AudioSettings::SoundsFolder(), name), &error);
  if (!clip) r.Error(at, error + "; left out");
  return clip;
}

const DataField<AudioSettings::Sounds> kSoundFields[] = {
    {"testSound",
     [](DataReader& r, const Json& v, const JsonPath& at, AudioSettings::Sounds& sounds) {
       // An empty name is no sound (the asset's way of leaving it out).
       if (v.is_string() && v.get_ref<const std::string&>().empty()) return true;
       sounds.testSound = LoadClip(r, v, at);
       return sounds.testSound != nullptr;
     }},
};

const DataField<AudioSettings::Vibrations> kVibrationFields[] = {
    {"shortVibration", IntIn<&AudioSettings::Vibrations::shortVibration, 0>},
    {"longVibration", IntIn<&AudioSettings::Vibrations::longVibration, 0>},
};

const DataField<AudioSettings> kFields[] = {
    {"isMusicEnabled", Into<&AudioSettings::isMusicEnabled>},
    {"isAudioEnabled", Into<&AudioSettings::isAudioEnabled>},
    {"musicAudioClips",
     [](DataReader& r, const Json& v, const JsonPath& at, AudioSettings& settings) {
       return r.Elements(v, at, [&](const Json& name, const JsonPath& nameAt) {
         if (name.is_null()) return;  // an empty slot of the list
         // A clip that fails to load adds no element, so the list holds no null and its indexes
         // can differ from the asset's: of three names with a bad second one, the third ends up at
         // index 1.
         if (auto clip = LoadClip(r, name, nameAt)) settings.musicAudioClips.push_back(std::move(clip));
       });
     }},
    {"sounds", Nested<&AudioSettings::sounds, kSoundFields>},
    {"vibrations", Nested<&AudioSettings::vibrations, kVibrationFields>},
};

}  // namespace

std::string AudioSettings::SoundsFolder() {
  return engine::Files::Join(engine::Application::streamingAssetsPath(), "sounds");
}

bool AudioSettings::IsSoundFileName(const std::string& name) {
  // The length test refuses a bare ".wav" and keeps size() - 4 below from wrapping round on a
  // shorter name.
  if (name.size() <= 4 || name.find_first_of("/\\") != std::string::npos) return false;
  std::string extension = name.substr(name.size() - 4);
  // Lowers A to Z without consulting the locale, so ".WAV" becomes ".wav" and other bytes stay as
  // they are.
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".wav";
}

std::shared_ptr<AudioSettings> AudioSettings::LoadDefault() {
  return Load(engine::Files::Join(engine::Application::dataAssetsPath(), kFileName));
}

AudioSettings::LoadResult AudioSettings::Parse(std::string_view text, const std::string& fileName) {
  return ParseAsset<AudioSettings>(text, fileName, kFields);
}

std::shared_ptr<AudioSettings> AudioSettings::Load(const std::string& path) {
  if (!engine::Files::Exists(path)) {
    engine::Log::Error("[AudioSettings]: " + path + ": no such file");
    return nullptr;
  }
  LoadResult load = LoadDataFile<LoadResult>(kModule, path, Parse);
  if (!load.parsed) engine::Log::Error("[AudioSettings]: using the defaults");
  return std::shared_ptr<AudioSettings>(std::move(load.settings));
}

}  // namespace Korvane
