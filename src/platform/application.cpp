// Application facts, the screen, and the outside-address gate.
#include "platform/application.h"

#include <cstdlib>

#include "platform/app.h"
#include "platform/detail/world.h"
#include "platform/log.h"

namespace engine {

namespace {

// Holds process-wide facts about the application in one struct that the static accessors below
// read and write. The struct belongs to no App, so focus, pause state and screen size carry over
// when one App ends and another starts. Focus and pause changes are stored and then forwarded to
// the current App, if there is one, while a new screen size or safe area raises sizeChanged.
// OpenURL screens an address, records it, and then hands it to the installed opener.
struct ApplicationState {
  std::string persistentDataPath;
  std::string streamingAssetsPath = UNPARK_STREAMING_ASSETS_DIR;  // set by the build
  std::string dataAssetsPath;
  std::string lastOpenedURL;
  std::function<void(const std::string&)> opener;
  bool focused = true;
  bool paused = false;
  bool quit = false;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  int width = 1080;
  int height = 1920;
  Rect safeArea{0, 0, 1080, 1920};
  // While false, safeArea() ignores the stored rectangle and follows the current width and height.
  bool safeAreaSet = false;
  float dpi = 160.0f;
  Event<> sizeChanged;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

}  // namespace

const std::string& Application::persistentDataPath() { return State().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { State().persistentDataPath = std::move(path); }
const std::string& Application::streamingAssetsPath() { return State().streamingAssetsPath; }
void Application::SetStreamingAssetsPath(std::string path) { State().streamingAssetsPath = std::move(path); }
const std::string& Application::dataAssetsPath() { return State().dataAssetsPath; }
void Application::SetDataAssetsPath(std::string path) { State().dataAssetsPath = std::move(path); }

// A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/me the
// result is /home/me/.local/share/unpark. The last fallback is relative to the working directory.
std::string Application::DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '\0')
    return std::string(xdg) + "/unpark";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::string(home) + "/.local/share/unpark";
  return "unpark-data";
}

bool Application::OpenURL(std::string_view url) {
  const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // Only web addresses leave the game: no file, javascript or custom schemes, and
  // nothing that a shell could read as more than one word.
  bool clean = web;
  // The cast keeps UTF-8 bytes above 127 from comparing as negative where char is signed, which
  // would reject them as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '`' || c == '\\') clean = false;
  if (!clean) {
    Log::Warning("[Application]: refused to open \"" + std::string(url) + "\": only http and https addresses are opened");
    return false;
  }
  // Recorded before the opener runs and even without one, so true means the address was accepted,
  // not that anything displayed it.
  State().lastOpenedURL = std::string(url);
  Log::Info("[Application]: opening " + State().lastOpenedURL);
  if (State().opener) State().opener(State().lastOpenedURL);
  return true;
}

const std::string& Application::lastOpenedURL() { return State().lastOpenedURL; }
void Application::SetURLOpener(std::function<void(const std::string&)> opener) { State().opener = std::move(opener); }

bool Application::isFocused() { return State().focused; }
bool Application::isPaused() { return State().paused; }

// Repeated reports of the same value broadcast nothing. The new value is stored first, so a
// component that asks isFocused() in its callback reads the new state.
void Application::SetFocused(bool focused) {
  if (State().focused == focused) return;
  State().focused = focused;
  if (App::current() != nullptr) App::current()->Focus(focused);
}

void Application::SetPaused(bool paused) {
  if (State().paused == paused) return;
  State().paused = paused;
  if (App::current() != nullptr) App::current()->Pause(paused);
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
// Only raises a flag for quitRequested(); the current frame runs on to its end.
void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }

int QualitySettings::vSyncCount() { return State().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { State().vSyncCount = count < 0 ? 0 : count; }

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Rect Screen::safeArea() {
  const ApplicationState& s = State();
  return s.safeAreaSet ? s.safeArea : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
float Screen::dpi() { return State().dpi; }

// Both dimensions are stored before the event, so listeners never see a new width with an old
// height.
void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  ApplicationState& s = State();
  if (s.width == width && s.height == height) return;
  s.width = width;
  s.height = height;
  s.sizeChanged.Invoke();
}

// The first call notifies even if the area equals the default, because safeAreaSet is still false.
// From then on the area is fixed in pixels and a later SetSize does not rescale it.
void Screen::SetSafeArea(const Rect& area) {
  ApplicationState& s = State();
  if (s.safeAreaSet && s.safeArea == area) return;
  s.safeArea = area;
  s.safeAreaSet = true;
  s.sizeChanged.Invoke();
}

void Screen::SetDpi(float dpi) { State().dpi = dpi; }
Event<>& Screen::sizeChanged() { return State().sizeChanged; }

}  // namespace engine
