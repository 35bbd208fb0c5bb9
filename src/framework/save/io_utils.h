// Directory helpers for the save code and tools.
#pragma once

#include <string>

namespace Korvane {

class IOUtils {
 public:
  // Creates every missing directory level of `path`, split at `separator` and joined
  // again with "/". Throws FileAccessError (serializer.h) when a level cannot be made.
  static void CreatePath(const std::string& path, char separator = '/');
};

}  // namespace Korvane
