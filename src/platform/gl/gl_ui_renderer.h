// Draws the UI draw list (UI::CollectDrawList): images (flat, sprites, nine-sliced,
// filled), texts from the glyph atlas, in draw order, as batched quads. World-space
// canvases are drawn through a camera with the depth test; overlays on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/glyph_atlas.h"
#include "platform/math.h"
#include "platform/text_layout.h"
#include "platform/ui_atlas_painter.h"
#include "platform/ui.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace engine::gl {

class GlUiRenderer {
 public:
  GlUiRenderer() = default;
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Compiles the program and uploads the built-in atlases (`atlases`, read ahead by the
  // caller, or read now when null); false when the program fails.
  bool Init(const PaintedAtlases* atlases = nullptr);
  // Pixels of a sprite atlas of the game's own (RGBA, rows from the bottom up).
  void SetAtlas(std::string_view name, int width, int height, const std::uint8_t* rgba);
  // An atlas made only when one of its sprites is first drawn: `source` is asked then,
  // once (pixels it returns need to live only during the call; none leaves the sprites
  // flat). Atlases that cost time to paint and that only some screens show.
  struct AtlasPixels {
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;
  };
  void SetAtlasSource(std::string_view name, std::function<AtlasPixels()> source);
  // Forgets what it found out about the last App's sprites (another App is live).
  void ForgetSprites() { styles_.clear(); }

  // Turns this frame's draw list into quads: world-space canvases projected by
  // `worldViewProj` (none drawn when null), overlays onto a screen of the given size.
  // When the overlay's covers let at most `hideAtMost` of what lies under them through
  // (sceneShowing), the overlay is laid out for single samples (singleSamples).
  void Build(const Matrix4x4* worldViewProj, int screenWidth, int screenHeight, float hideAtMost = -1.0f);
  // How much of what lies under the overlays at most shows through them, 0 to 1: the
  // product of (1 - alpha) of the flat, unfilled overlay quads that cover every sample
  // of the screen. Every overlay quad blends over what is under it, so nothing drawn
  // beside them lets more through.
  float sceneShowing() const { return sceneShowing_; }
  // This frame's overlay is drawn into single samples (a frame whose scene the covers
  // hide): each upright quad covers a pixel in the share of its four sample positions
  // inside it, as a 4x multisampled frame has it, so the UI looks the same.
  bool singleSamples() const { return singleSamples_; }
  // Draws the world-space part (depth tested, not written) or the overlay part; the
  // number of draw calls.
  int DrawWorld() { return Draw(true); }
  int DrawOverlay() { return Draw(false); }

 private:
  struct Vertex {
    float x, y, z, w;
    float u, v;
    std::uint8_t rgba[4];
    float mode, softness, localX, localY;
    float fillMethod, fillAmount, fillOrigin, fillClockwise;
    float rect[4];  // single samples: the quad's own rectangle (UI_SAMPLES)
  };
  struct Run {
    GLuint texture;
    int firstQuad;
    int quadCount;
    bool world;
    bool plain;  // flat quads without a fill only: drawn with the plain program
  };
  struct Atlas {
    GLuint texture = 0;
    int width = 0, height = 0;
    int mode = 1;  // how the shader reads it (see the UI fragment shader)
  };
  struct Style {  // how to draw a sprite
    std::string atlasName;  // the sprite's atlas when this was found out
    const Atlas* atlas = nullptr;
    int mode = 0;
    const Sprite* shadow = nullptr;  // drawn under it first (buttons)
    float shadowBlur = 0.0f;         // canvas units beyond the rectangle
  };
  // A rectangle in world space (pixels on overlays): its bottom-left corner, the
  // vectors along its width and height, and its size in canvas units.
  struct Patch {
    Vector3 origin, across, up;
    Vector2 size;
  };
  struct Fill {
    float method = -1.0f, amount = 1.0f, origin = 0.0f, clockwise = 1.0f;
  };

  int Draw(bool world);
  // The atlas of that name, made from its source on first use; null when it has none.
  const Atlas* FindAtlas(const std::string& name);
  const Style& StyleOf(const Sprite* sprite);
  void AddImage(const UIDrawItem& item, const Image& image, bool world);
  // A sprite over a patch: one quad, or nine when sliced.
  void AddSprite(const Patch& patch, const Sprite& sprite, const Style& style, const Color& color, const Fill& fill,
                 bool sliced, bool preserveAspect, bool world);
  void AddText(const UIDrawItem& item, const Text& text, bool world);
  // One quad; corners in world space (pixels on overlays), counter-clockwise from the
  // bottom left, with texture and 0..1 local coordinates at each corner.
  // `outer`: the sides (kLeft | kBottom | kRight | kTop) that are the image's own edges,
  // not ones it shares with a neighbouring quad of it.
  static constexpr unsigned kLeft = 1, kBottom = 2, kRight = 4, kTop = 8, kAllSides = 15;
  void AddQuad(const Vector3 (&corner)[4], const Vector2 (&uv)[4], const Vector2 (&local)[4], const Color& color,
               GLuint texture, int mode, float softness, const Fill& fill, bool world, unsigned outer = kAllSides);
  // The flat, unfilled overlay image of this item covers every sample of the screen.
  bool CoversScreen(const UIDrawItem& item) const;
  // The UI_SAMPLES programs, built the first time; false when they do not build (logged).
  bool SamplePrograms();
  Vector4 ToClip(const Vector3& p, bool world) const;

  GlProgram program_;
  GlProgram plain_;  // the same program for flat quads without a fill (UI_PLAIN)
  GlProgram samples_, plainSamples_;  // both into single samples, as four would draw (UI_SAMPLES)
  GlyphAtlas glyphs_;
  std::unordered_map<std::string, Atlas> atlases_;
  std::unordered_map<std::string, std::function<AtlasPixels()>> sources_;
  std::unordered_map<const Sprite*, Style> styles_;
  std::vector<std::string> reportedAtlases_;
  std::vector<UIDrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::vector<TextLine> lines_;
  std::vector<GlyphPlacement> placements_;
  Matrix4x4 worldViewProj_{1.0f};
  bool hasWorldCamera_ = false;
  float screenWidth_ = 1.0f, screenHeight_ = 1.0f;
  float sceneShowing_ = 1.0f;
  bool singleSamples_ = false;
  bool samplesTried_ = false;
  GLuint vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  std::size_t vertexCapacity_ = 0, quadCapacity_ = 0;
};

}  // namespace engine::gl
