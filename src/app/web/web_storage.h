// WebStorage: the browser build's saved data. One folder backed by the page's IndexedDB
// (Emscripten's IDBFS) holds the game's data directory and, beside it, the purchase
// stand-in's account directory (DIR-store). It is read from the browser once, before the
// game starts, and written back after every change engine::Files makes inside it (prefs,
// the store's save file, the events journal's appends, the account record, files moved
// aside).
//
// Where the browser gives no storage (a private window, storage switched off or full)
// the folder lives in memory only: the game plays the same, and the player is told once
// that progress lasts until the page is closed.
#pragma once

#include <functional>
#include <string>

class WebStorage {
 public:
  static constexpr const char* kRoot = "/save";
  static constexpr const char* kDataDirectory = "/save/unpark";

  // Mounts the folder and reads what the browser kept; `ready(persistent)` follows once
  // (asynchronously), false when the folder is in memory only. Call once.
  static void Open(std::function<void(bool persistent)> ready);
  static bool persistent();
  // True once the page gave the game to another tab (the page's tab lock): nothing is
  // copied any more, and a start still under way goes no further.
  static bool stopped();
  // Copies the folder's changes to the browser: at most one copy runs, and one more
  // follows when anything changed while it ran, so the last change always lands.
  static void Sync();
};
