// unpark in the browser: the game on the page's canvas (src/app/web/index.html loads
// it). main opens the saved data; once the browser has read it the game starts, in
// steps, and its frames run in the browser's frame callback. Nothing waits or blocks.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/web/web_page.h"
#include "app/web/web_storage.h"
#include "app/window/window_game.h"
#include "framework/audio/audio_settings.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sound/sound_synth.h"

#ifdef UNPARK_WEB_TEST_HOOK
#include "app/web/web_test_hook.h"
#endif

namespace {

// The page's one game. It lives as long as the page: the browser runs its frames after
// main has returned.
std::unique_ptr<WindowGame>& Game() {
  static std::unique_ptr<WindowGame> game;
  return game;
}

// The game's sounds made ahead, one a task beside the launch (each is made once and kept):
// the game's second frame would otherwise make them all at once, as every sound's loader
// takes its first file at once.
void MakeSoundAhead(void* next) {
  const auto index = reinterpret_cast<std::size_t>(next);
  const std::vector<std::string>& names = SoundSynth::Names();
  if (index >= names.size()) return;
  engine::AudioClip::Load(engine::Files::Join(Korvane::AudioSettings::SoundsFolder(), names[index] + ".wav"));
  emscripten_async_call(MakeSoundAhead, reinterpret_cast<void*>(index + 1), 0);
}

void Fail(const std::string& error) {
  Game().reset();
  WebPage::Failed("Unpark cannot start here: " + error + ".");
}

// The start's steps each run in a task of their own, the page free between them (one
// task would hold its main thread for the whole start). The game launches first, while
// the browser still makes the page check's WebGL context (its first one, which takes it
// long on a software GPU); the window and its context follow that check, then the
// renderer, the view attached to the launched game, and the frames.
void StartRenderer(void*) {
  std::string error;
  if (!Game()->StartRenderer(&error)) return Fail(error);
  WebPage::Mark("renderer");
#ifdef UNPARK_WEB_TEST_HOOK
  InstallWebTestHook(Game()->driver());
#endif
  Game()->Run([shown = false]() mutable {
    if (shown) return;
    shown = true;
    WebPage::Running();
  });
}

void OpenWindow(void*) {
  std::string error;
  // The page's check can pass where the game's canvas still gets no context (a
  // worker's answer is not the page's): say what is missing all the same.
  if (!Game()->Open({}, &error)) return Fail("this browser gave it no WebGL 2 context (" + error + ")");
  WebPage::Mark("window");
  emscripten_async_call(StartRenderer, nullptr, 0);
}

void Launch(void*) {
  if (Game()->LaunchStep()) {
    emscripten_async_call(Launch, nullptr, 0);
    return;
  }
  engine::Clock::UseSystemClock();  // played by a person: the device's own clock
  WebPage::Mark("launched");
  WebPage::WhenWebGL([] { emscripten_async_call(OpenWindow, nullptr, 0); });
}

void Start(bool /*persistent*/) {
  WebPage::Mark("storage");
  SimOptions options;
  options.dataDir = WebStorage::kDataDirectory;
  Game() = WindowGame::Prepare(options);
  emscripten_async_call(Launch, nullptr, 0);
  emscripten_async_call(MakeSoundAhead, nullptr, 0);
}

}  // namespace

int main() {
  // The page downloads no sound files: the game's sounds are made as they are loaded.
  engine::AudioClip::SetMaker(SoundSynth::Names(), SoundSynth::kFrequency, SoundSynth::Make);
  WebStorage::Open(Start);
  return 0;
}
