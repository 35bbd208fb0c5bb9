// Reading a player's file (prefs, the store's save, the purchases record) with the last
// good copy that Files::WriteKeepingBackup keeps beside it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct PlayerFileRead {
  bool found = false;       // `decode` took the file or its backup
  bool fromBackup = false;  // it was the backup
  // NAME exists but the system refused or failed the read (permissions, an I/O error):
  // the caller must not overwrite it in this run, whatever it goes on with.
  bool unreadable = false;
};

// Decodes the bytes into the caller's state; false (with `problem` saying where and what,
// e.g. "line 2, column 5: ...") when they are damaged. Nothing may be kept on false.
using PlayerFileDecode = std::function<bool(std::string_view bytes, std::string& problem)>;

// Tries NAME, then NAME.bak. A damaged one is moved aside as NAME.corrupt-<unix time>
// (a file over `maxBytes` counts as damaged unread); the player's state is then the
// backup's, or the caller's defaults when both are bad. One log line, opened by
// "[owner]: ", tells any fallback: "PATH: problem; kept as ASIDE, using the backup BAK".
// Both missing is a first run: found false, nothing logged.
PlayerFileRead ReadPlayerFile(const std::string& path, std::string_view owner, const PlayerFileDecode& decode,
                              std::size_t maxBytes = 64u << 20);

}  // namespace engine
