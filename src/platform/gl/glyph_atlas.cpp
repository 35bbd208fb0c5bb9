// The baked glyph sheet as the starting point, and its upload by dirty rows.
#include "platform/gl/glyph_atlas.h"

#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"

namespace engine::gl {

// Needs the GL context still current, so the atlas must be destroyed before the window that owns
// it.
GlyphAtlas::~GlyphAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::StartFromBaked() {
  const std::string stem = Files::Join(Files::Join(Application::streamingAssetsPath(), "atlases"), "glyphs");
  std::string error;
  if (!sheet_.Load(stem, &error))
    Log::Warning("[Renderer]: no baked glyphs (" + error + "); glyphs are rasterised as they are first drawn");
}

// Starting over waits for a frame's beginning, because quads already built in a frame hold texture
// coordinates into the present sheet.
void GlyphAtlas::BeginFrame() {
  if (!started_) {
    started_ = true;
    StartFromBaked();
  } else if (sheet_.full()) {
    Log::Warning("[Renderer]: the glyph atlas ran full; it starts over");
    StartFromBaked();
  }
}

// Call it after the frame's Get calls and before drawing, or new glyphs are missing from the
// texture. It binds the texture only when it uploads, so callers bind the result themselves.
GLuint GlyphAtlas::Texture() {
  constexpr int kSize = GlyphSheet::kSize;
  int first = 0, end = 0;
  // Taken even before the texture exists: the first upload sends the whole sheet, which includes
  // these rows.
  const bool dirty = sheet_.TakeDirtyRows(first, end);
  if (texture_ == 0) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, sheet_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (dirty) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // `end` is exclusive: first 10 and end 14 send four full-width rows, starting at byte 10 *
    // kSize.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, kSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                    &sheet_.pixels()[static_cast<std::size_t>(first) * kSize]);
  }
  return texture_;
}

}  // namespace engine::gl
