// The seam between the audio module and a sound backend (engine-internal). The module
// decides what plays; a backend makes it heard and never reports back, so every
// backend, and none, gives the game the same isPlaying.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
}

namespace engine::detail {

enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

// What one source should sound like now; handed to the backend every frame.
struct AudioVoice {
  const std::shared_ptr<AudioClip>* clip = nullptr;  // never null; may point at an empty clip
  float gain = 1.0f;   // volume, mute and mixer group folded in
  float pitch = 1.0f;  // > 0 whenever state is Playing
  bool loop = false;
  VoiceState state = VoiceState::Stopped;  // Paused also while the listener is paused
  std::uint32_t playSerial = 0;            // a new value means: start again at `time`
  float time = 0.0f;                       // seconds into the clip
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool HasDevice() const = 0;
  // Called once per frame for every live source, `voice` being its id (never reused).
  virtual void Update(std::uint32_t voice, const AudioVoice& state) = 0;
  // The source is gone.
  virtual void Release(std::uint32_t voice) = 0;
  // After the frame's updates.
  virtual void EndFrame(float listenerGain) = 0;
  // Holds or releases the whole output at once, without waiting for a frame: a hidden
  // browser tab runs no more frames, yet its sound must stop.
  virtual void Suspend(bool /*suspended*/) {}
};

}  // namespace engine::detail
