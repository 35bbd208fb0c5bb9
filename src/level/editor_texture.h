// The level editor's preview image of a car or obstacle kind. Carried with the kind so
// that a database read and written back loses nothing; the game never reads it.
#pragma once

#include <string>

struct EditorTexture {
  std::string texture;  // image name; empty when the kind has none
  float horizontalOffset = 0.0f;
  float verticalOffset = 0.0f;

  friend bool operator==(const EditorTexture&, const EditorTexture&) = default;
};
