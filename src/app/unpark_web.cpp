// unpark in the browser: the game on the page's canvas (src/app/web/index.html loads
// it). main opens the saved data; once the browser has read it the game starts, in
// steps, and its frames run in the browser's frame callback. Nothing waits or blocks.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The game's sounds made ahead, one a task beside the launch: its first frames would
// otherwise make them all in one frame (each sound's loader takes its first file at
// once). A sound is taken out as the game loads it; one not made yet is made then.
std::map<std::string, std::vector<float>>& SoundsAhead() {
  static std::map<std::string, std::vector<float>> sounds;
  return sounds;
}

bool MakeSound(const std::string& name, std::vector<float>& samples) {
  std::map<std::string, std::vector<float>>& ahead = SoundsAhead();
  if (const auto made = ahead.find(name); made != ahead.end()) {
    samples = std::move(made->second);
    ahead.erase(made);
    return true;
  }
  return SoundSynth::Make(name, samples);
}

void MakeSoundAhead(void* next) {
  const auto index = reinterpret_cast<std::size_t>(next);
  const std::vector<std::string>& names = SoundSynth::Names();
  if (index >= names.size()) return;
  std::vector<float> samples;
  if (SoundSynth::Make(names[index], samples)) SoundsAhead()[names[index]] = std::move(samples);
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
  engine::AudioClip::SetMaker(SoundSynth::Names(), SoundSynth::kFrequency, MakeSound);
  WebStorage::Open(Start);
  return 0;
}
