// Clips, sources, the listener and the audio module's frame work.
#include "platform/audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/detail/audio_backend.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/wav_reader.h"

namespace engine {

namespace {

// Builds clips from WAV files or from samples the program makes, and tracks what each source is
// playing whether or not a sound device exists. A source registers with the App's AudioSystem and
// gets a voice id; each frame ProcessInput moves playing sources forward, and Render later passes
// a snapshot of each source to the backend. Play and SetTime bump a serial in that snapshot, so a
// restart can be told from ordinary progress. The system keeps raw pointers, so a source
// unregisters in its destructor.
float Clamp(float v, float lo, float hi) {
  if (!(v == v)) return lo;  // NaN
  return v < lo ? lo : (v > hi ? hi : v);
}

AudioSystem::BackendFactory& Factory() {
  static AudioSystem::BackendFactory factory;
  return factory;
}

// The program's made sounds (AudioClip::SetMaker): set once by a program's main.
struct Made {
  std::vector<std::string> names;
  int frequency = 0;
  AudioClip::Maker make;
  // Each sound is made once: several owners load the same one (the music by the audio
  // settings and by the game), and making the music takes tens of milliseconds.
  std::unordered_map<std::string, std::vector<float>> samples;
};

Made& Sounds() {
  static Made made;
  return made;
}

// Cuts only the last extension, so "theme.intro.wav" gives "theme.intro"; a name whose only dot
// comes first is kept whole.
std::string Stem(const std::string& path) {
  std::string name = Files::FileName(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

// ---------------------------------------------------------------------------- clips

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
  WavData wav;
  std::string why;
  Made& made = Sounds();
  const std::string name = Stem(path);
  // The name must be exactly NAME.wav with NAME in the maker's list; any other extension goes to
  // the WAV reader.
  const bool makes = made.make && Files::FileName(path) == name + ".wav" &&
                     std::find(made.names.begin(), made.names.end(), name) != made.names.end();
  // A file that exists wins over the maker.
  if (makes && !Files::Exists(path)) {
    auto known = made.samples.find(name);
    if (known == made.samples.end()) {
      std::vector<float> samples;
      // A failed attempt is not cached, so the next load of the name calls the maker again.
      if (!made.make(name, samples)) {
        if (error != nullptr) *error = path + ": the sound \"" + name + "\" could not be made";
        return nullptr;
      }
      known = made.samples.emplace(name, std::move(samples)).first;
    }
    // Create takes its samples by value, so this copies them and the cached set stays intact for
    // later loads.
    return Create(name, known->second, 1, made.frequency, error);
  }
  if (!WavReader::ReadFile(path, wav, why)) {
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return Create(name, std::move(wav.samples), wav.channels, wav.frequency, error);
}

// Replaces the whole record, cached samples included. Clips already created keep their own data.
void AudioClip::SetMaker(std::vector<std::string> names, int frequency, Maker make) {
  Sounds() = Made{std::move(names), frequency, std::move(make)};
}

const std::vector<std::string>& AudioClip::MadeNames() { return Sounds().names; }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency, std::string* error) {
  std::string why;
  // The channel check comes first in the chain, so the modulo below never divides by zero. Five
  // samples in 2 channels are refused as a broken frame.
  if (channels < 1 || channels > 2)
    why = std::to_string(channels) + " channels (mono and stereo are supported)";
  else if (frequency < WavReader::kMinFrequency || frequency > WavReader::kMaxFrequency)
    why = "frequency " + std::to_string(frequency) + " Hz is out of range";
  else if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0)
    why = std::to_string(samples.size()) + " samples do not make whole frames of " + std::to_string(channels);
  if (!why.empty()) {
    if (error != nullptr) *error = "clip \"" + name + "\": " + why;
    return nullptr;
  }
  // Atomic, so clips created on different threads still get distinct serials; the first is 1.
  static std::atomic<std::uint64_t> lastSerial{0};
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  // For example, 88200 stereo samples at 44100 Hz are 44100 frames, a length of 1 second. At least
  // one frame is certain here, so length is above 0, as the looping code needs.
  clip->frames_ = static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
  clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / frequency);
  clip->data_ = std::move(samples);
  for (float& s : clip->data_) s = Clamp(s, -1.0f, 1.0f);
  clip->serial_ = ++lastSerial;
  return clip;
}

// -------------------------------------------------------------------------- sources

AudioSource::~AudioSource() {
  // Uses Module rather than Get, so that destroying a source never creates an audio module.
  if (voice_ != 0)
    if (AudioSystem* system = App::Module<AudioSystem>()) system->Unregister(this);
}

// A nonzero voice means already registered, so Awake and Play can both call this. Without an App
// the voice stays 0 and the next Play tries again.
void AudioSource::Attach() {
  if (voice_ != 0) return;
  if (AudioSystem* system = AudioSystem::Get()) voice_ = system->Register(this);
}

void AudioSource::Awake() { Attach(); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // Stopping first resets the position, so a time from the old clip never carries over to the new
  // one.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = Clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = Clamp(pitch, 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Clamp(blend, 0.0f, 1.0f); }

void AudioSource::Play() {
  // The object's own flags, not the live flag: a builder may start a source whose
  // OnEnable has not run yet.
  if (!enabled() || !gameObject()->activeInHierarchy()) {
    Log::Warning("[AudioSource]: cannot play a disabled audio source on \"" + name() + "\"");
    return;
  }
  Attach();
  time_ = 0.0f;
  ++playSerial_;
  // Playing implies a clip: SetClip stops before swapping, and ProcessInput relies on this when it
  // reads the clip's length unchecked.
  state_ = clip_ ? State::Playing : State::Stopped;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  time_ = 0.0f;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

// The upper limit is the largest float below the length, so SetTime(5) on a 2-second clip lands
// just before 2 and the next advance ends or wraps it. The play state does not change.
void AudioSource::SetTime(float seconds) {
  const float length = clip_ ? clip_->length() : 0.0f;
  time_ = length > 0.0f ? Clamp(seconds, 0.0f, std::nextafter(length, 0.0f)) : 0.0f;
  ++playSerial_;
}

// ------------------------------------------------------------------------- listener

float AudioListener::volume() {
  const AudioSystem* system = App::Module<AudioSystem>();
  return system != nullptr ? system->listenerVolume_ : 1.0f;
}

// Setting does create the module, so a volume chosen before any source exists is kept. Without an
// App the call has no effect.
void AudioListener::SetVolume(float volume) {
  if (AudioSystem* system = AudioSystem::Get()) system->listenerVolume_ = Clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::pause() {
  const AudioSystem* system = App::Module<AudioSystem>();
  return system != nullptr && system->listenerPaused_;
}

void AudioListener::SetPause(bool paused) {
  AudioSystem* system = AudioSystem::Get();
  if (system == nullptr || system->listenerPaused_ == paused) return;
  system->listenerPaused_ = paused;
  if (system->backend_) system->backend_->Suspend(paused);
}

// --------------------------------------------------------------------------- module

AudioSystem::AudioSystem() {
  sources_.reserve(64);
  // Calling an empty std::function would throw, hence the test. A null backend leaves playback
  // tracking working and turns Render into a no-op.
  if (Factory()) backend_ = Factory()();
}

AudioSystem::~AudioSystem() {
  // Sources normally go first (the App destroys the scene before its modules); any
  // left behind must not call back into a freed module.
  for (AudioSource* source : sources_) source->voice_ = 0;
}

AudioSystem* AudioSystem::Get() {
  App* app = App::current();
  return app != nullptr ? app->GetOrAddModule<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackendFactory(BackendFactory factory) { Factory() = std::move(factory); }

bool AudioSystem::hasDevice() const { return backend_ != nullptr && backend_->HasDevice(); }

std::uint32_t AudioSystem::Register(AudioSource* source) {
  sources_.push_back(source);
  // Ids start at 1, which leaves 0 to mean unattached.
  return ++lastVoice_;
}

void AudioSystem::Unregister(AudioSource* source) {
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i] != source) continue;
    sources_[i] = sources_.back();
    sources_.pop_back();
    // Release needs the id, so it must run before the voice is cleared.
    if (backend_) backend_->Release(source->voice_);
    source->voice_ = 0;
    return;
  }
}

void AudioSystem::ProcessInput() {
  if (listenerPaused_) return;
  const float dt = Time::unscaledDeltaTime();
  for (AudioSource* source : sources_) {
    if (source->state_ != AudioSource::State::Playing) continue;
    source->time_ += dt * source->pitch_;
    const float length = source->clip_->length();
    if (source->time_ < length) continue;
    if (source->loop_) {
      // Keeps the overshoot so loops stay in time: on a 2-second clip, 1.95 plus 0.1 becomes 0.05.
      // It also copes with a frame longer than several loops.
      source->time_ = std::fmod(source->time_, length);
    } else {
      source->state_ = AudioSource::State::Stopped;
      source->time_ = 0.0f;
    }
  }
}

void AudioSystem::Render() {
  if (!backend_) return;
  for (AudioSource* source : sources_) {
    detail::AudioVoice voice;
    // Points at the source's own shared_ptr without adding a reference; code that needs the clip
    // for longer must copy the pointer.
    voice.clip = &source->clip_;
    // The group's volume is a public field that anyone can set, so it is clamped here; the
    // source's own was clamped by its setter. Source 0.5 through group 0.5 gives a gain of 0.25.
    // Muting zeroes only the gain, and the position keeps moving.
    const float group = source->output_ != nullptr ? Clamp(source->output_->volume, 0.0f, 1.0f) : 1.0f;
    voice.gain = source->mute_ ? 0.0f : source->volume_ * group;
    voice.pitch = source->pitch_;
    voice.loop = source->loop_;
    switch (source->state_) {
      case AudioSource::State::Stopped: voice.state = detail::VoiceState::Stopped; break;
      case AudioSource::State::Paused: voice.state = detail::VoiceState::Paused; break;
      case AudioSource::State::Playing:
        // Pitch 0 reaches the backend as paused, although isPlaying() still reads true.
        voice.state = listenerPaused_ || source->pitch_ <= 0.0f ? detail::VoiceState::Paused
                                                                : detail::VoiceState::Playing;
        break;
    }
    voice.playSerial = source->playSerial_;
    voice.time = source->time_;
    backend_->Update(source->voice_, voice);
  }
  // The listener's volume is not part of each voice's gain; it is passed once for the whole mix.
  backend_->EndFrame(listenerVolume_);
}

}  // namespace engine
