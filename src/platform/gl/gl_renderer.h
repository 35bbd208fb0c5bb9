// The GL renderer: the RenderBackend that draws the live App's render world and UI with
// OpenGL ES 3.0 (WebGL 2 in the browser), the same way in a window and offscreen.
//
// A frame: the sun's shadow map (casting renderers) → per camera in drawing order:
// clear, opaque renderers, world-space canvases (main camera), transparent renderers
// back to front, particles → screen-space canvases. Everything is drawn multisampled
// into the frame target, which the window resolves onto its framebuffer and the
// offscreen path reads back as an image; a frame drawn smaller than shown is upscaled
// before the screen-space canvases, which are drawn at the shown size.
//
// Shaders by material shader name: "Unpark/Lit" (default), "Unpark/Car" (the same,
// with the paint properties), "Unpark/ParkingPattern" (the board: lane marks on the
// cell borders, faded out by "_BlendCoef"). Material properties read: "_Color",
// "_SwappableColor" (paints the vertices whose colour alpha is below 1, in proportion),
// "_Albedo" (added shine), "_GrayscaleIntensity", "_Smoothness", "_Emission",
// "_BlendCoef", "_MarkColor". Vertex colour alpha is opacity only on transparent materials.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/detail/render_world.h"
#include "platform/gl/gl_frame_target.h"
#include "platform/gl/gl_instance_batches.h"
#include "platform/gl/gl_mesh_cache.h"
#include "platform/gl/gl_particle_renderer.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_shadow_map.h"
#include "platform/gl/gl_static_batches.h"
#include "platform/gl/gl_ui_renderer.h"
#include "platform/gl/render_scale.h"

namespace engine::gl {

// What the last frame cost the GL driver: draw calls by pass and triangles drawn.
struct GlFrameStats {
  int litDraws = 0;       // opaque and transparent surfaces
  int shadowDraws = 0;    // into the sun's depth map
  int particleDraws = 0;
  int uiDraws = 0;
  long long triangles = 0;  // of the 3D passes, the shadow map's too
  int merges = 0;           // static renderers merged again (all of them) in this frame
  bool sceneHidden = false; // the screen's covers hid the scene: it was not drawn
  int draws() const { return litDraws + shadowDraws + particleDraws + uiDraws; }
};

struct GlRendererOptions {
  int samples = 4;           // multisampling of the frame (clamped to the driver's)
  int shadowMapSize = 2048;  // texels per side (at most, for a scaled frame)
  // The render scale (render_scale.h): a capped frame, a dynamic resolution, a shadow
  // map sized for the drawn frame. Off, every shown pixel is drawn (offscreen pictures).
  bool scaled = false;
  RenderScaleOptions scale;
  // A scene that the screen's covers hide (full-screen dims that let at most
  // kHiddenLevels of 255 of it through, such as the first frame of a start under the
  // loader's fade and the privacy question's dim) is not drawn: its background colour
  // lies under the UI instead, at most that many levels from the full picture, and the
  // frame is drawn into single samples, its flat quads covering what four would. Off,
  // every frame draws its scene.
  bool skipHiddenScenes = true;
  // The built-in UI atlases read ahead (the browser page reads them while it waits for
  // its context); null: read by the constructor, which alone uses them.
  const PaintedAtlases* atlases = nullptr;
};

class GlRenderer final : public RenderBackend {
 public:
  // The most a scene under the covers may change a channel of the picture, in levels of
  // 255, for the covers to count as hiding it.
  static constexpr float kHiddenLevels = 4.0f;

  // Needs a current GLES 3 context (window or offscreen) for its whole life.
  explicit GlRenderer(const GlRendererOptions& options = {});
  ~GlRenderer() override;

  // False when a program did not build (logged); frames then stay empty.
  bool ok() const { return ok_; }
  // Frames are shown at this many pixels (the window's framebuffer or the image), with
  // `pixelRatio` of them per window pixel; a scaled renderer draws them smaller. The
  // buffers are made by the next frame drawn (a window dragged to another size makes them
  // once); a frame whose buffers the driver refuses says so and stays empty.
  void Resize(int width, int height, float pixelRatio = 1.0f);
  int width() const { return shownWidth_; }
  int height() const { return shownHeight_; }
  // The scene is drawn at this size (the shown size unless scaled).
  int drawWidth() const { return drawWidth_; }
  int drawHeight() const { return drawHeight_; }
  // Samples per pixel of the drawn scene (as the driver clamped them once it is drawn).
  int samples() const { return targetStale_ || target_.framebuffer() == 0 ? samples_ : target_.samples(); }
  // A displayed frame took `seconds` against a budget of `budgetSeconds` (the window's
  // loop tells): a scaled renderer steps its dynamic resolution by it.
  void FrameShown(float seconds, float budgetSeconds);

  void DrawFrame(const RenderWorld& world) override;
  // Shows the last frame in the window's framebuffer (0) or another one.
  void Present(GLuint framebuffer = 0) const { frame().ResolveTo(framebuffer); }
  // The last frame: RGBA rows, top first.
  bool ReadPixels(std::vector<std::uint8_t>& rgba) { return frame().ReadPixels(rgba); }
  // The last frame as a PNG file (written atomically); false with `error` set.
  bool Screenshot(const std::string& path, std::string* error = nullptr);

  const GlFrameStats& stats() const { return stats_; }

  // Sprite atlases of the game's own (RGBA rows from the bottom up).
  GlUiRenderer& ui() { return ui_; }

 private:
  void DrawShadows(const RenderWorld& world, const Camera& camera);
  void DrawRenderers(const RenderWorld& world, const std::vector<int>& items, const Camera& camera,
                     const Matrix4x4& viewProj, bool transparent);
  void SetFrameUniforms(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProj);
  // Sizes the scene's frame (and the shadow map) for the shown size and the scale now;
  // the buffers are made by the next frame that draws its scene.
  void ApplyScale();
  // The target the last frame was drawn into.
  GlFrameTarget& frame() { return covered_ != nullptr ? *covered_ : target_; }
  const GlFrameTarget& frame() const { return covered_ != nullptr ? *covered_ : target_; }

  GlRendererOptions options_;
  DynamicResolution dynamic_;
  int shownWidth_ = 0, shownHeight_ = 0;
  float cap_ = 1.0f;  // the capped scale of the shown size
  int drawWidth_ = 0, drawHeight_ = 0, samples_ = 0;  // of the scene's frame, as asked
  int bufferWidth_ = 0, bufferHeight_ = 0;           // the largest the frame target holds (the cap's)
  bool ok_ = false;
  GlFrameTarget target_;     // the scene's frame, multisampled
  bool targetStale_ = true;  // made for another size, scale or samples than asked now
  // A frame whose scene the covers hide: single samples at the shown size. Made for such
  // a frame and let go at the next one with its scene, so a start's first frame makes
  // neither the multisampled buffers nor the driver's program that resolves them.
  std::unique_ptr<GlFrameTarget> covered_;
  GlMeshCache meshes_;
  GlInstanceBatches batches_;  // reused by every pass
  GlStaticBatches statics_;    // the static renderers merged
  GlShadowMap shadows_;
  GlParticleRenderer particles_;
  GlUiRenderer ui_;
  GlProgram lit_;
  GlProgram depth_;
  GlFrameStats stats_;
  std::uint64_t lastWorld_ = 0;  // serial of the world last drawn
  bool shadowsDrawn_ = false;
  std::vector<int> order_;  // reused: items of one pass
  std::vector<std::string> reportedShaders_;
};

}  // namespace engine::gl
