// POSIX file access (the same calls work on Emscripten's file systems).
#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"

namespace engine {

namespace {

std::function<void(const std::string&)>& AfterWriteHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

struct FaultState {
  Files::Faults faults;
  long long steps = 0;
};

FaultState& Injected() {
  static FaultState state;
  return state;
}

// Counts one step that changes the disk; at the chosen one the process ends before it.
void Step() {
  FaultState& state = Injected();
  if (++state.steps != state.faults.killAtStep) return;
  ::kill(::getpid(), SIGKILL);
  ::_exit(128 + SIGKILL);  // where no signal can be sent (a browser), the nearest thing
}

void SetError(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + std::strerror(errno);
}

template <class Container>
bool ReadInto(const std::string& path, Container& out, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    SetError(error, "cannot open " + path);
    return false;
  }
  out.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot read " + path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

bool Files::Read(const std::string& path, std::string& out, std::string* error) { return ReadInto(path, out, error); }

bool Files::ReadBytes(const std::string& path, std::vector<unsigned char>& out, std::string* error) {
  return ReadInto(path, out, error);
}

namespace {

// NAME.tmp-<pid>-<n>: unique per process and per write, so two copies of the game (or two
// writes in flight) never write into one temporary file.
std::string TemporaryPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(++counter);
}

// Makes the current `path` the backup without a moment in which neither exists: a second
// name for the file, renamed over the old backup. Where the file system has no hard links
// (the browser's), the file itself becomes the backup, and the reader takes the backup
// while NAME is missing.
bool KeepBackup(const std::string& path, std::string* error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // nothing to keep (the rename says the rest)
  const std::string backup = Files::BackupPath(path);
  const std::string link = TemporaryPath(backup);
  Step();
  if (Injected().faults.hardLinks && ::link(path.c_str(), link.c_str()) == 0) {
    Step();
    if (::rename(link.c_str(), backup.c_str()) == 0) return true;
    ::unlink(link.c_str());
  }
  Step();
  if (::rename(path.c_str(), backup.c_str()) == 0 || errno == ENOENT) return true;
  SetError(error, "cannot keep " + backup);
  return false;
}

bool WriteReplacing(const std::string& path, std::string_view data, std::string* error, bool keepBackup) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) Files::CreateDirectories(path.substr(0, slash));
  const std::string temporary = TemporaryPath(path);
  Step();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetError(error, "cannot create " + temporary);
    return false;
  }
  auto fail = [&](const std::string& what) {
    SetError(error, what);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  };
  std::size_t written = 0;
  Step();
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + temporary);
    }
    written += static_cast<std::size_t>(n);
  }
  // The data must be on the device before the rename makes it the file.
  Step();
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS) return fail("cannot flush " + temporary);
  ::close(fd);
  if (keepBackup && !KeepBackup(path, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  Step();
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    SetError(error, "cannot replace " + path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (AfterWriteHook()) AfterWriteHook()(path);
  return true;
}

}  // namespace

bool Files::WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
  return WriteReplacing(path, data, error, false);
}

bool Files::WriteKeepingBackup(const std::string& path, std::string_view data, std::string* error) {
  return WriteReplacing(path, data, error, true);
}

bool Files::Append(const std::string& path, std::string_view data, std::string* error) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) CreateDirectories(path.substr(0, slash));
  Step();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  bool ok = false;
  if (fd >= 0) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    ok = n == static_cast<ssize_t>(data.size());
    if (!ok && n >= 0) errno = ENOSPC;  // a short append: the device is full
    if (!ok) SetError(error, "cannot append to " + path);
    if (::close(fd) != 0 && ok) {
      SetError(error, "cannot append to " + path);
      ok = false;
    }
  } else {
    SetError(error, "cannot append to " + path);
  }
  if (ok && AfterWriteHook()) AfterWriteHook()(path);
  return ok;
}

bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Files::Remove(const std::string& path) {
  Step();
  const bool ok = ::unlink(path.c_str()) == 0;
  if (ok && AfterWriteHook()) AfterWriteHook()(path);
  return ok;
}

bool Files::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::string partial;
  partial.reserve(path.size());
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty() && !Exists(partial) && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (i < path.size()) partial.push_back(path[i]);
  }
  return true;
}

std::string Files::MoveAside(const std::string& path) {
  const auto stamp = static_cast<long long>(Clock::UnixTime());
  std::string target = path + ".corrupt-" + std::to_string(stamp);
  // Two failures within one second must not overwrite the first one kept aside.
  for (int n = 1; Exists(target); ++n) target = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
  Step();
  if (::rename(path.c_str(), target.c_str()) != 0) return {};
  if (AfterWriteHook()) AfterWriteHook()(target);
  return target;
}

std::string Files::Join(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string out(directory);
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

std::string Files::FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void Files::SetAfterWriteHook(std::function<void(const std::string&)> hook) { AfterWriteHook() = std::move(hook); }

void Files::SetFaults(const Faults& faults) { Injected().faults = faults; }

long long Files::StepsTaken() { return Injected().steps; }

}  // namespace engine
