// File access for saved data: whole-file reads, atomic writes, and setting a damaged
// file aside. Writes go to a temporary file of this process (NAME.tmp-<pid>-<n>, so two
// processes never share one), are flushed to the device and renamed over NAME, so a kill
// at any moment leaves either the old file or the new one, never a part.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // Reads the whole file; false (with `error` set) when it cannot be read.
  static bool Read(const std::string& path, std::string& out, std::string* error = nullptr);
  static bool ReadBytes(const std::string& path, std::vector<unsigned char>& out, std::string* error = nullptr);
  // Atomic replace of `path` with `data`; creates missing parent directories.
  static bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
  // The same for a player's file: the file it replaces is kept as BackupPath(path), the
  // last good copy a damaged file falls back to. At every moment of the write NAME or the
  // backup holds a whole earlier state.
  static bool WriteKeepingBackup(const std::string& path, std::string_view data, std::string* error = nullptr);
  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  // Appends `data` to `path` (created when missing) with one write, so a reader sees
  // whole records only; not atomic beyond that. Creates missing parent directories.
  static bool Append(const std::string& path, std::string_view data, std::string* error = nullptr);
  static bool Exists(const std::string& path);
  static bool Remove(const std::string& path);
  static bool CreateDirectories(const std::string& path);
  // Renames a damaged file to NAME.corrupt-<unix time> (wall clock) and returns the new
  // path, or an empty string when it could not be moved.
  static std::string MoveAside(const std::string& path);
  static std::string Join(std::string_view directory, std::string_view name);
  static std::string FileName(std::string_view path);

  // Called with the path after every change these calls make to a file: an atomic write,
  // an append, a removal, a file moved aside (its new path). The browser build copies
  // its data directory to the page's storage here.
  static void SetAfterWriteHook(std::function<void(const std::string& path)> hook);

  // Faults for the save tests (unpark-sim's --kill-at-file-step and --hard-links,
  // docs/sim.md); off unless set. Every step by which these calls change the disk is
  // counted from 1: creating a temporary file, writing it, flushing it, a hard link, a
  // rename, an append, a removal. At step `killAtStep` the process is killed (SIGKILL)
  // before the step is taken, as a kill or a crash there would end it. Without
  // `hardLinks` a link fails as on a file system that has none (the browser's).
  struct Faults {
    long long killAtStep = 0;  // 0: never
    bool hardLinks = true;
  };
  static void SetFaults(const Faults& faults);
  // The steps counted so far in this process.
  static long long StepsTaken();
};

}  // namespace engine
