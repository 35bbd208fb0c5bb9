// DataLock: one running copy of the game per data directory. The lock is an flock on
// the file "unpark.lock" in the directory; the system drops it when the process ends in
// any way (a crash or a kill included), so a lock is never left behind. The file itself
// stays and holds the process id of the last holder, for the message of a second copy.
#pragma once

#include <memory>
#include <string>

namespace engine {

class DataLock {
 public:
  static constexpr const char* kFileName = "unpark.lock";

  // Takes the lock on `directory` (created when missing). Null with `error` set when
  // another copy holds it (or the lock file cannot be opened). Two locks on one folder
  // conflict within one process too.
  static std::unique_ptr<DataLock> Acquire(const std::string& directory, std::string& error);

  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

 private:
  explicit DataLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
