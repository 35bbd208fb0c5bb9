// IOUtils: directory creation for save paths.
#include "framework/save/io_utils.h"

#include <cerrno>
#include <cstring>

#include "framework/save/serializer.h"
#include "platform/files.h"

namespace Korvane {

// Rewrites each separator in a copy of the path to "/", has the whole directory chain created in
// one call, ignores an empty path, and throws FileAccessError when creation fails.
void IOUtils::CreatePath(const std::string& path, char separator) {
  std::string joined = path;
  for (char& c : joined)
    if (c == separator) c = '/';
  if (joined.empty()) return;
  if (!engine::Files::CreateDirectories(joined))
    throw FileAccessError("cannot create the directory " + joined + ": " + std::strerror(errno));
}

}  // namespace Korvane
