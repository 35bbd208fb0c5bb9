// The file, else its backup, else defaults: each step of that fallback told once.
#include "platform/player_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {

namespace {

// Runs the same attempt on the main path and, unless that was taken, on the backup, then folds
// both outcomes into one result and at most one log line. An attempt looks at the file's size,
// reads it, and passes the bytes to the decoder, which writes into the caller's state. The outcome
// steers the rest: a missing or unreadable file is left alone, while a damaged one, main or
// backup, is moved aside. A backup that was taken is written back to the main path, except when
// the main file was unreadable.
enum class Outcome { Missing, Unreadable, Damaged, Taken };

struct Attempt {
  Outcome outcome = Outcome::Missing;
  std::string problem;  // for Unreadable and Damaged: what was wrong, and where it went
  std::string bytes;    // for Taken
};

Attempt Try(const std::string& path, const PlayerFileDecode& decode, std::size_t maxBytes) {
  Attempt attempt;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // ENOTDIR means that a parent in the path is not a directory, so no such file can exist
    // either.
    if (errno == ENOENT || errno == ENOTDIR) return attempt;
    attempt.outcome = Outcome::Unreadable;
    attempt.problem = std::string("cannot look at the file: ") + std::strerror(errno);
    return attempt;
  }
  if (S_ISDIR(st.st_mode)) return attempt;  // no file of this name (a write then fails and says so)
  std::string& bytes = attempt.bytes;
  std::string error;
  // Checked before reading, so an oversized file is never loaded into memory. With the default
  // limit a file of 67108864 bytes is still read and one byte more is damaged.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    attempt.problem = "the file is " + std::to_string(static_cast<long long>(st.st_size)) +
                      " bytes, more than a save may have (" + std::to_string(maxBytes) + ")";
  } else if (!Files::Read(path, bytes, &error)) {
    attempt.outcome = Outcome::Unreadable;
    attempt.problem = error;
    return attempt;
  } else if (decode(bytes, attempt.problem)) {
    attempt.outcome = Outcome::Taken;
    return attempt;
  }
  attempt.outcome = Outcome::Damaged;
  const std::string aside = Files::MoveAside(path);
  attempt.problem += "; kept as " + (aside.empty() ? std::string("(it could not be moved aside)") : aside);
  return attempt;
}

}  // namespace

PlayerFileRead ReadPlayerFile(const std::string& path, std::string_view owner, const PlayerFileDecode& decode,
                              std::size_t maxBytes) {
  PlayerFileRead read;
  const Attempt main = Try(path, decode, maxBytes);
  read.unreadable = main.outcome == Outcome::Unreadable;
  if (main.outcome == Outcome::Taken) {
    read.found = true;
    return read;
  }
  const std::string backupPath = Files::BackupPath(path);
  const Attempt backup = Try(backupPath, decode, maxBytes);
  if (main.outcome == Outcome::Missing && backup.outcome == Outcome::Missing) return read;
  read.found = read.fromBackup = backup.outcome == Outcome::Taken;

  std::string line = "[" + std::string(owner) + "]: " + path + ": ";
  line += main.outcome == Outcome::Missing ? std::string("missing") : main.problem;
  switch (backup.outcome) {
    case Outcome::Taken: line += ", using the backup " + backupPath; break;
    case Outcome::Missing: line += ", using defaults"; break;
    default: line += "; the backup " + backupPath + " is bad too (" + backup.problem + "), using defaults"; break;
  }
  if (read.unreadable) line += "; the file is not written in this run";
  // The backup becomes the file again, so the next read needs no fallback.
  std::string error;
  // A failed write only adds to the log line: the backup's state is already decoded, so `found`
  // stays true.
  if (read.found && !read.unreadable && !Files::WriteAtomic(path, backup.bytes, &error)) line += " (" + error + ")";
  if (main.outcome == Outcome::Missing && read.found) Log::Warning(line);
  else Log::Error(line);
  return read;
}

}  // namespace engine
