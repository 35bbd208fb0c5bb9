// unpark in the browser: the game on the page's canvas (src/app/web/index.html loads
// it). main opens the saved data; once the browser has read it the game starts, in
// steps, and its frames run in the browser's frame callback. Nothing waits or blocks.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/web/web_page.h"
#include "app/web/web_storage.h"
#include "app/window/window_game.h"
#include "platform/audio.h"
#include "platform/clock.h"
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

void Fail(const std::string& error) {
  Game().reset();
  WebPage::Failed("Unpark cannot start here: " + error + ".");
}

// The start's steps each run in a task of their own, the page free between them (one
// task would hold its main thread for the whole start): the window, then the renderer,
// then the game's launch and its frames.
void LaunchGame(void*) {
  SimOptions options;
  options.dataDir = WebStorage::kDataDirectory;
  Game()->Launch(options);
  engine::Clock::UseSystemClock();  // played by a person: the device's own clock
#ifdef UNPARK_WEB_TEST_HOOK
  InstallWebTestHook(Game()->driver());
#endif
  Game()->Run([shown = false]() mutable {
    if (shown) return;
    shown = true;
    WebPage::Running();
  });
}

void StartRenderer(void*) {
  std::string error;
  if (!Game()->StartRenderer(&error)) return Fail(error);
  emscripten_async_call(LaunchGame, nullptr, 0);
}

void Start(bool /*persistent*/) {
  std::string error;
  Game() = WindowGame::Open({}, &error);
  // The page's own check can pass where the game's canvas still gets no context (a
  // worker's answer is not the page's): say what is missing all the same.
  if (Game() == nullptr) return Fail("this browser gave it no WebGL 2 context (" + error + ")");
  emscripten_async_call(StartRenderer, nullptr, 0);
}

}  // namespace

int main() {
  // The page downloads no sound files: the game's sounds are made as they are loaded.
  engine::AudioClip::SetMaker(SoundSynth::Names(), SoundSynth::kFrequency, SoundSynth::Make);
  WebStorage::Open(Start);
  return 0;
}
