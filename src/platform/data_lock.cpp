// DataLock: flock on the data directory's lock file.
#include "platform/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace engine {

// Acquire creates the folder, opens the lock file and tries a non-blocking flock; the returned
// object owns the descriptor, and its destructor gives up the lock.
std::unique_ptr<DataLock> DataLock::Acquire(const std::string& directory, std::string& error) {
  const std::string path = Files::Join(directory, kFileName);
  if (!Files::CreateDirectories(directory)) {
    error = "the data folder " + directory + " cannot be created";
    return nullptr;
  }
  // No O_TRUNC: the holder's id must survive a second copy's open. O_CLOEXEC keeps an exec'd child
  // from inheriting the descriptor and, with it, the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as pread and close may overwrite errno.
    const int cause = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (cause != EWOULDBLOCK) {
      error = path + ": " + std::strerror(cause);
      return nullptr;
    }
    std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
    // For blank text npos + 1 wraps to 0, which erases everything.
    pid.erase(pid.find_last_not_of(" \n") + 1);
    error = "the data folder " + directory + " is in use by another copy of the game" +
            (pid.empty() ? std::string() : " (process " + pid + ")") + "; close it first, or use another --data folder";
    return nullptr;
  }
  // The holder's id, for a second copy's message only: the lock does not depend on it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Truncating first matters: "98" written over "12345" would leave old digits behind.
  const bool noted =
      ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  static_cast<void>(noted);
  return std::unique_ptr<DataLock>(new DataLock(fd));
}

DataLock::~DataLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace engine
