// Facts about the running application: its directories, screen, focus, frame rate
// settings, and opening outside addresses.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/event.h"
#include "platform/math.h"

namespace engine {

class Application {
 public:
  // Where saved data lives: --data DIR, else $XDG_DATA_HOME/unpark, else
  // ~/.local/share/unpark (an IndexedDB-backed folder on the web).
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // Read-only files shipped with the game (generated sounds, fonts).
  static const std::string& streamingAssetsPath();
  static void SetStreamingAssetsPath(std::string path);
  // The JSON data assets (levels, configuration, catalogue...).
  static const std::string& dataAssetsPath();
  static void SetDataAssetsPath(std::string path);
  // The default data directory by the rules above, without --data.
  static std::string DefaultPersistentDataPath();

  // Opens an http or https address through the backend. Anything else is logged and
  // refused (returns false). The last address opened is kept for tests.
  static bool OpenURL(std::string_view url);
  static const std::string& lastOpenedURL();
  static void SetURLOpener(std::function<void(const std::string&)> opener);

  static bool isFocused();
  static bool isPaused();
  // Set by the backend; raise OnApplicationFocus / OnApplicationPause on live components.
  static void SetFocused(bool focused);
  static void SetPaused(bool paused);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void Quit();
  static bool quitRequested();
};

// Frame pacing settings of the renderer.
class QualitySettings {
 public:
  static int vSyncCount();
  static void SetVSyncCount(int count);
};

// The screen (window or canvas) in pixels, origin at the bottom left.
class Screen {
 public:
  static int width();
  static int height();
  // The area not covered by notches and system bars; the whole screen by default.
  static Rect safeArea();
  static float dpi();
  // Set by the backend or the driver; raises sizeChanged when anything changed.
  static void SetSize(int width, int height);
  static void SetSafeArea(const Rect& area);
  static void SetDpi(float dpi);
  static Event<>& sizeChanged();
};

}  // namespace engine
