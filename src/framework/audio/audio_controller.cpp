// The audio controller: pool, channels, custom sources, releases, volumes, clip loading.
#include "framework/audio/audio_controller.h"

#include <algorithm>
#include <filesystem>

#include "framework/bootstrap/scene_loader.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_extensions.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"

namespace Korvane {

using engine::AudioClip;
using engine::AudioSource;

// Plays clips through a pool of audio sources owned by one live controller; without it, play, stop
// and release calls do nothing. A play takes an idle source, resets it, sets clip, volume and
// pitch, and records it in the active list of its type, which stopping and scene changes then work
// from. Custom sources are lent from a separate pool and go back to it on release. Fades are
// tracked by source, so a reused source can drop an old one first. Clips are loaded from the sound
// folder, either shared through a weak cache or one per frame.
AudioController* AudioController::instance = nullptr;

namespace {

constexpr const char* kNullClip = "[AudioController]: Audio clip is null";

// Gate for the static entry points, which test the result and skip their work on null. Settings
// and SharedClip read instance directly instead, because they have an answer without a controller.
AudioController* Live() {
  if (AudioController::instance == nullptr)
    engine::Log::Error("[AudioController]: no live AudioController; the call is skipped");
  return AudioController::instance;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes the first match only, which is enough for lists that are filled after a Contains check.
// A missing item is no error, so a fade that ends after its source was released can still call
// this.
template <class T>
void Erase(std::vector<T>& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool Enabled(AudioController::AudioType type) {
  const AudioSettings* settings = AudioController::Settings();
  if (settings == nullptr) return true;  // without settings the controller still plays
  return type == AudioController::AudioType::Sound ? settings->isAudioEnabled : settings->isMusicEnabled;
}

void Silence(AudioSource* source) {
  source->Stop();
  source->SetClip(nullptr);
}

// Names of the sound folder with exactly the ".wav" extension, and those of the sounds
// the program makes instead (AudioClip::MadeNames), in name order (the file system's own
// order differs between systems).
std::vector<std::string> SoundFiles() {
  std::vector<std::string> names;
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and the made names are still listed.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(AudioSettings::SoundsFolder(), error)) {
    std::string name = entry.path().filename().string();
    if (AudioSettings::IsSoundFileName(name)) names.push_back(name);
  }
  for (const std::string& made : AudioClip::MadeNames()) names.push_back(made + ".wav");
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring duplicates, so it depends on the sort above. A file with the
  // same name as a made sound is then listed once.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Both parameters are taken by value because the routine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine LoadClips(std::string fileName, AudioController::ClipCallback onAudioLoaded) {
  const std::vector<std::string> names = SoundFiles();
  bool first = true;
  for (const std::string& name : names) {
    // A substring match: "horn" picks both "horn.wav" and "car_horn.wav", so the callback can run
    // several times for one request.
    if (name.find(fileName) == std::string::npos) continue;
    // One file per frame: a folder of sounds never stalls a single frame.
    if (!first) co_await engine::NextFrame();
    // Cleared before the load, so a file that fails to load uses up its frame too.
    first = false;
    std::string error;
    std::shared_ptr<AudioClip> clip = AudioClip::Load(engine::Files::Join(AudioSettings::SoundsFolder(), name), &error);
    if (!clip) {
      engine::Log::Info(error);
      continue;
    }
    // The clip carries the requested text as its name, not its file's name, so all matches of one
    // request share it.
    clip->SetName(fileName);
    if (onAudioLoaded) onAudioLoaded(std::move(clip));
  }
}

// Holding the case by value keeps it alive during the wait, even if the caller has dropped its own
// pointer.
engine::Routine WaitForEnd(std::shared_ptr<AudioCase> audioCase, float seconds) {
  co_await engine::Seconds(seconds);
  if (audioCase->onAudioEnded) audioCase->onAudioEnded();
}

}  // namespace

// ------------------------------------------------------------------------ lifecycle

void AudioController::Awake() {
  // Set before the settings check: without settings the controller is still reachable, and
  // GetAudioSource creates sources as they are needed.
  instance = this;
  if (!audioSettings) {
    engine::Log::Error(
        "[AudioController]: Audio Settings is NULL! Please assign audio settings scriptable on Audio Controller script.");
    return;
  }
  // Room for a busy scene, so the steady play path never grows these lists.
  audioSources.reserve(32);
  activeSounds.reserve(32);
  activeMusic.reserve(8);
  fades_.reserve(16);
  for (int i = 0; i < AUDIO_SOURCES_AMOUNT; ++i) audioSources.push_back(CreateSource());
}

// The token is kept so that OnDestroy can remove this listener.
void AudioController::Start() { sceneToken_ = SceneLoader::OnSceneChanged().Add([] { ReleaseStreams(); }); }

void AudioController::OnDestroy() {
  // Zero means nothing was registered, as when the object is destroyed before Start ran.
  if (sceneToken_ != 0) SceneLoader::OnSceneChanged().Remove(sceneToken_);
  sceneToken_ = 0;
  // A newer controller may have taken over instance in its own Awake; destroying the older one
  // must not clear it.
  if (instance == this) instance = nullptr;
}

std::shared_ptr<AudioClip> AudioController::SharedClip(const std::string& fileName, std::string* error) {
  const std::string path = engine::Files::Join(AudioSettings::SoundsFolder(), fileName);
  // Without a controller there is no cache, so the caller gets a clip of its own.
  if (instance == nullptr) return AudioClip::Load(path, error);
  // The cache holds weak pointers and keeps no clip alive. Once the last user lets go, lock()
  // gives null and the file is loaded again. The reference also creates the entry on a first
  // request, ready to be filled below.
  std::weak_ptr<AudioClip>& cached = instance->sharedClips_[fileName];
  if (std::shared_ptr<AudioClip> clip = cached.lock()) return clip;
  std::shared_ptr<AudioClip> clip = AudioClip::Load(path, error);
  // After a failed load this stores an empty pointer, so the next request tries the file again.
  cached = clip;
  return clip;
}

const AudioSettings* AudioController::Settings() {
  return instance != nullptr ? instance->audioSettings.get() : nullptr;
}

AudioSource* AudioController::CreateSource() {
  AudioSource* source = gameObject()->AddComponent<AudioSource>();
  SetSourceDefaultSettings(source, AudioType::Sound);
  return source;
}

// Resets what an earlier use may have changed, because sources are recycled. The volume becomes
// the stored volume of the channel, so a caller's own volume and pitch have to be applied after
// this call.
void AudioController::SetSourceDefaultSettings(AudioSource* source, AudioType type) {
  float volume = 1.0f;
  if (type == AudioType::Music) {
    source->SetLoop(true);
    volume = GetMusicVolume();
  } else if (type == AudioType::Sound) {
    source->SetLoop(false);
    volume = GetSoundVolume();
  }
  source->SetClip(nullptr);
  source->SetVolume(volume);
  source->SetPitch(1.0f);
  source->SetSpatialBlend(0.0f);
  source->SetMute(false);
  source->SetPlayOnAwake(false);
  source->SetOutputAudioMixerGroup(nullptr);
}

// ---------------------------------------------------------------------------- pool

AudioSource* AudioController::GetAudioSource() {
  // The first source that is not playing is taken, even if it is still in an active list: a sound
  // that ends by itself is not removed there.
  for (AudioSource* source : audioSources) {
    if (source->isPlaying()) continue;
    // A fade left over from the earlier use would keep changing the volume of the new sound, and
    // its completion could stop it.
    StopFades(source);
    return source;
  }
  // With every source busy the pool grows by one, and the new source stays in it for later plays.
  AudioSource* source = CreateSource();
  audioSources.push_back(source);
  return source;
}

TweenHandle AudioController::FadeSource(AudioSource* source, float volume, float time) {
  TweenHandle tween = TweenExtensions::DOVolume(source, volume, time);
  if (instance != nullptr) {
    // Finished fades are swept out before each addition, so the list does not grow with every fade
    // ever started.
    std::erase_if(instance->fades_, [](const Fade& f) { return !f.tween.IsActive(); });
    instance->fades_.push_back({source, tween});
  }
  return tween;
}

void AudioController::StopFades(const AudioSource* source) {
  // Fades are killed in one pass and erased in the next, so nothing is removed from the list while
  // it is being walked.
  for (Fade& fade : fades_)
    if (fade.source == source) fade.tween.Kill();
  std::erase_if(fades_, [source](const Fade& f) { return f.source == source || !f.tween.IsActive(); });
}

void AudioController::AddMusic(AudioSource* source) {
  // A recycled source may still be listed from its last play; the check keeps it from being
  // entered twice.
  if (AudioController* c = Live(); c != nullptr && !Contains(c->activeMusic, source)) c->activeMusic.push_back(source);
}

void AudioController::AddSound(AudioSource* source) {
  if (AudioController* c = Live(); c != nullptr && !Contains(c->activeSounds, source)) c->activeSounds.push_back(source);
}

// --------------------------------------------------------------------------- plays

std::shared_ptr<AudioCase> AudioController::PlayOn(AudioType type, std::shared_ptr<AudioClip> clip,
                                                   float volumePercentage, float pitch, bool smart) {
  AudioController* c = Live();
  // A type that is switched off gives null, so callers of the smart plays must be ready for a null
  // case.
  if (c == nullptr || !Enabled(type)) return nullptr;
  if (!clip) engine::Log::Error(kNullClip);
  AudioSource* source = c->GetAudioSource();
  SetSourceDefaultSettings(source, type);
  source->SetClip(clip);
  // The reset above left the channel volume in the source, and the share scales it: channel 0.5
  // with share 0.8 plays at 0.4.
  source->SetVolume(source->volume() * volumePercentage);
  source->SetPitch(pitch);
  std::shared_ptr<AudioCase> audioCase;
  if (smart) {
    // The clip can be moved here because this is its last use; the case hands it to the same
    // source again.
    audioCase = std::make_shared<AudioCase>(std::move(clip), source, type);
    audioCase->Play();
  } else {
    source->Play();
  }
  if (type == AudioType::Sound)
    AddSound(source);
  else
    AddMusic(source);
  return audioCase;
}

void AudioController::PlayMusic(std::shared_ptr<AudioClip> clip, float volumePercentage) {
  PlayOn(AudioType::Music, std::move(clip), volumePercentage, 1.0f, false);
}

void AudioController::PlaySound(std::shared_ptr<AudioClip> clip, float volumePercentage, float pitch) {
  PlayOn(AudioType::Sound, std::move(clip), volumePercentage, pitch, false);
}

std::shared_ptr<AudioCase> AudioController::PlaySmartMusic(std::shared_ptr<AudioClip> clip, float volumePercentage,
                                                           float pitch) {
  return PlayOn(AudioType::Music, std::move(clip), volumePercentage, pitch, true);
}

std::shared_ptr<AudioCase> AudioController::PlaySmartSound(std::shared_ptr<AudioClip> clip, float volumePercentage,
                                                           float pitch) {
  return PlayOn(AudioType::Sound, std::move(clip), volumePercentage, pitch, true);
}

void AudioController::PlayRandomMusic() {
  const AudioSettings* settings = Settings();
  // Both cases leave nothing to index, so they end here, before a random index is drawn.
  if (settings == nullptr || settings->musicAudioClips.empty()) {
    engine::Log::Warning("[AudioController]: no music clips to choose from");
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(settings->musicAudioClips.size()));
  PlayMusic(settings->musicAudioClips[static_cast<std::size_t>(index)], 1.0f);
}

// ------------------------------------------------------------------------ stopping

void AudioController::Stop(ActiveList list, AudioSource* source, float fadeTime) {
  AudioController* c = Live();
  // The member pointer lets one body serve both lists. A source that is not listed is ignored, so
  // stopping it a second time does nothing.
  if (c == nullptr || !Contains(c->*list, source)) return;
  if (fadeTime == 0.0f) {
    Silence(source);
    Erase(c->*list, source);
    return;
  }
  TweenHandle fade = FadeSource(source, 0.0f, fadeTime);
  // The source stays listed until the fade ends. The controller may be gone by then, so instance
  // is read again inside the callback.
  fade->OnComplete([list, source] {
    if (instance != nullptr) Erase(instance->*list, source);
    source->Stop();
  });
}

void AudioController::StopSound(AudioSource* source, float fadeTime) { Stop(&AudioController::activeSounds, source, fadeTime); }
void AudioController::StopMusic(AudioSource* source, float fadeTime) { Stop(&AudioController::activeMusic, source, fadeTime); }

void AudioController::StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime) {
  if (!audioCase) return;
  if (audioCase->type == AudioType::Sound)
    StopSound(audioCase->source, fadeTime);
  else
    StopMusic(audioCase->source, fadeTime);
}

void AudioController::StopStream(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime) {
  ReleaseCustomSource(audioCase, fadeTime);
}

// Empties the active list from the back, which needs no shifting. The sources themselves stay in
// the pool for reuse.
void AudioController::Release(std::vector<AudioSource*>& active) {
  while (!active.empty()) {
    Silence(active.back());
    active.pop_back();
  }
}

void AudioController::ReleaseStreams() {
  ReleaseMusic();
  ReleaseSounds();
  ReleaseCustomStreams();
}

void AudioController::ReleaseMusic() {
  if (AudioController* c = Live()) Release(c->activeMusic);
}

void AudioController::ReleaseSounds() {
  if (AudioController* c = Live()) Release(c->activeSounds);
}

void AudioController::ReleaseCustomStreams() {
  AudioController* c = Live();
  if (c == nullptr) return;
  auto& cases = c->activeCustomSourcesCases;
  // Walks backwards so that an erase moves only cases already visited. Three cases are visited as
  // 2, 1, 0, and an empty list is never entered.
  for (std::size_t i = cases.size(); i-- > 0;) {
    // A case without autoRelease outlives the scene change and stays lent until it is released
    // explicitly.
    if (!cases[i]->autoRelease) continue;
    AudioSource* source = cases[i]->source;
    Silence(source);
    cases.erase(cases.begin() + static_cast<std::ptrdiff_t>(i));
    if (!Contains(c->customSources, source)) c->customSources.push_back(source);
  }
}

// -------------------------------------------------------------------- custom sources

std::shared_ptr<AudioCaseCustom> AudioController::GetCustomSource(bool autoRelease, AudioType audioType) {
  AudioController* c = Live();
  if (c == nullptr) return nullptr;
  AudioSource* source = nullptr;
  if (c->customSources.empty()) {
    source = c->gameObject()->AddComponent<AudioSource>();
  } else {
    source = c->customSources.front();
    c->customSources.erase(c->customSources.begin());
    // As in the main pool, an old fade must not act on the new borrower's sound.
    c->StopFades(source);
  }
  SetSourceDefaultSettings(source, audioType);
  // Lent without a clip; the borrower supplies one, for example through Play(clip).
  auto audioCase = std::make_shared<AudioCaseCustom>(nullptr, source, audioType, autoRelease);
  c->activeCustomSourcesCases.push_back(audioCase);
  return audioCase;
}

void AudioController::ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase, float fadeTime) {
  AudioController* c = Live();
  if (c == nullptr || !audioCase) return;
  auto& cases = c->activeCustomSourcesCases;
  // Matched by source rather than by case pointer. No match means the source is not lent at the
  // moment, and the call ends without touching it.
  auto it = std::find_if(cases.begin(), cases.end(), [&](const auto& lent) { return lent->source == audioCase->source; });
  if (it == cases.end()) return;
  AudioSource* source = audioCase->source;
  if (fadeTime == 0.0f) {
    Silence(source);
    cases.erase(it);
    if (!Contains(c->customSources, source)) c->customSources.push_back(source);
    return;
  }
  TweenHandle fade = FadeSource(source, 0.0f, fadeTime);
  // Capturing the case keeps it alive until the fade ends, even if the borrower drops it. Until
  // then it stays in the active list, and its source is not lent again.
  fade->OnComplete([audioCase, source] {
    AudioController* live = AudioController::instance;
    if (live == nullptr) return;
    Erase(live->activeCustomSourcesCases, audioCase);
    source->Stop();
    // A second release, or a scene change, during the fade has put it back already.
    if (!Contains(live->customSources, source)) live->customSources.push_back(source);
  });
}

// ------------------------------------------------------------------------- volumes

void AudioController::SetMusicVolume(float volume) {
  // Stored before the controller is looked up, so the setting is kept even when no controller is
  // alive to apply it.
  GameSettingsPrefs::Set("music", volume);
  if (AudioController* c = Live()) c->SetVolumeForAudioType(volume, AudioType::Music);
}

void AudioController::SetSoundVolume(float volume) {
  GameSettingsPrefs::Set("sound", volume);
  if (AudioController* c = Live()) c->SetVolumeForAudioType(volume, AudioType::Sound);
}

void AudioController::SetVolumeForAudioType(float volume, AudioType type) {
  for (AudioSource* source : type == AudioType::Sound ? activeSounds : activeMusic) source->SetVolume(volume);
  // Lent sources are kept out of the active lists, so they are visited separately and matched by
  // type.
  for (const auto& lent : activeCustomSourcesCases)
    if (lent->type == type) lent->source->SetVolume(volume);
}

float AudioController::GetMusicVolume() { return GameSettingsPrefs::Get<float>("music"); }
float AudioController::GetSoundVolume() { return GameSettingsPrefs::Get<float>("sound"); }
bool AudioController::IsVibrationEnabled() { return GameSettingsPrefs::Get<bool>("vibration"); }

// --------------------------------------------------------------------- clip loading

void AudioController::LoadAudioClipFromStreamingAssets(const std::string& fileName, ClipCallback onAudioLoaded) {
  if (AudioController* c = Live()) c->StartRoutine(LoadClips(fileName, std::move(onAudioLoaded)));
}

// ----------------------------------------------------------------------- the cases

AudioCase::AudioCase(std::shared_ptr<AudioClip> clip, AudioSource* source, AudioController::AudioType type)
    : source(source), type(type) {
  // The case keeps no clip pointer of its own; later code reads the clip back from the source.
  source->SetClip(std::move(clip));
}

std::shared_ptr<AudioCase> AudioCase::OnComplete(AudioCallback callback) {
  onAudioEnded = std::move(callback);
  // The wait is timed by the clip's length, so without a clip none is started, although the
  // callback is already stored.
  if (!source->clip()) {
    engine::Log::Error(kNullClip);
    return shared_from_this();
  }
  // The time counts from this call, not from Play. shared_from_this requires the case to be owned
  // by a shared_ptr, as those made by PlayOn and GetCustomSource are.
  endRoutine = Tween::InvokeRoutine(WaitForEnd(shared_from_this(), source->clip()->length()));
  return shared_from_this();
}

void AudioCase::Play() { source->Play(); }

void AudioCase::Stop() {
  source->Stop();
  // Cancels the pending wait so that the end callback does not run for a sound stopped early.
  if (endRoutine) Tween::StopCustomRoutine(endRoutine);
  endRoutine = {};
}

void AudioCase::FadeOut(float value, float time, bool stop) {
  TweenHandle fade = AudioController::FadeSource(source, value, time);
  // Captures the source pointer instead of this, because the case may be gone before the fade
  // ends. Without stop, the source plays on at the target volume.
  if (stop) fade->OnComplete([target = source] { target->Stop(); });
}

void AudioCase::FadeIn(float value, float time) { AudioController::FadeSource(source, value, time); }

AudioCaseCustom::AudioCaseCustom(std::shared_ptr<AudioClip> clip, AudioSource* source, AudioController::AudioType type,
                                 bool autoRelease)
    : AudioCase(std::move(clip), source, type), autoRelease(autoRelease) {}

void AudioCaseCustom::SetSourceTypeDefaultSettings(AudioController::AudioType audioType) {
  AudioController::SetSourceDefaultSettings(source, audioType);
}

void AudioCaseCustom::ReleaseCustomSource(float fadeTime) {
  // The cast holds because this object is itself an AudioCaseCustom. Passing a shared pointer lets
  // a fading release keep the case alive.
  AudioController::ReleaseCustomSource(std::static_pointer_cast<AudioCaseCustom>(shared_from_this()), fadeTime);
}

void AudioCaseCustom::Play() {
  // A lent source starts without a clip, so playing before one is set is expected here: it is
  // logged as information and skipped.
  if (!source->clip()) {
    engine::Log::Info("Audio clip is null");
    return;
  }
  source->Play();
}

void AudioCaseCustom::Play(std::shared_ptr<AudioClip> clip) {
  source->SetClip(std::move(clip));
  source->Play();
}

}  // namespace Korvane
