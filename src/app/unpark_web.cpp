// unpark in the browser: the game on the page's canvas (src/app/web/index.html loads
// it). main opens the saved data; once the browser has read it the game is launched
// and its frames run in the browser's frame callback. Nothing waits or blocks.
#include <memory>
#include <string>

#include "app/web/web_page.h"
#include "app/web/web_storage.h"
#include "app/window/window_game.h"
#include "platform/clock.h"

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

void Start(bool /*persistent*/) {
  SimOptions options;
  options.dataDir = WebStorage::kDataDirectory;
  std::string error;
  Game() = WindowGame::Create(options, {}, &error);
  if (Game() == nullptr) {
    WebPage::Failed("Unpark cannot start here: " + error + ".");
    return;
  }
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

}  // namespace

int main() {
  WebStorage::Open(Start);
  return 0;
}
