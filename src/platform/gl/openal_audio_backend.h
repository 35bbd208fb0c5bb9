// The window build's sound backend: every source an OpenAL source, every clip an
// OpenAL buffer, mixed by OpenAL Soft natively and by Web Audio in the browser.
#pragma once

#include <memory>

#include "platform/detail/audio_backend.h"

namespace engine {

// Opens the default sound device. Without one (no sound hardware, a browser without
// Web Audio) it logs one line and stays silent; the game plays on unchanged.
std::unique_ptr<detail::AudioBackend> CreateOpenALAudioBackend();

// Makes every AudioSystem created from now on play through OpenAL. The window program
// calls it once at start-up, before the first App.
void UseOpenALAudio();

}  // namespace engine
