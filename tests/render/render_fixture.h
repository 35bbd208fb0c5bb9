// Shared set-up of the render tests: a fresh App, an offscreen GLES 3 context and the
// renderer drawing into a small frame, a scene of the engine's own primitives, and
// pixel reads at world or screen points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine_fixture.h"
#include "platform/gl/egl_offscreen_context.h"
#include "platform/gl/gl_renderer.h"
#include "platform/mesh_renderer.h"

namespace engine::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
// Each channel of `a` within `tolerance` of `b`'s.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  void SetUp() override;
  void TearDown() override;

  // One App frame (which draws) and the pixels read back.
  void Draw(float dt = 1.0f / 60.0f);
  // The pixel at a screen point (origin bottom left), or where a world point lands.
  Rgb At(int x, int y) const;
  Rgb AtWorld(const Vector3& world) const;
  // Mean over a square of side 2r + 1 around a screen point.
  Rgb Mean(int x, int y, int r) const;
  // Writes the last frame as a PNG into the test's directory (to look at when a check
  // fails) and returns its path.
  std::string Save(const std::string& name) const;

  // The small test scene: a camera looking down at a 6 x 8 board of asphalt on grass,
  // sun from the upper left. Returns the camera.
  Camera* MakeScene();
  // A renderer of `mesh` with a fresh material of `shader` at `position`.
  MeshRenderer* AddModel(const std::string& name, Mesh mesh, const Vector3& position,
                         const std::string& shader = "Unpark/Lit");
  // A car-sized box whose body takes "_SwappableColor" (vertex alpha 0), with a dark
  // window band on top (vertex alpha 1, never painted).
  MeshRenderer* AddCar(const Vector3& position, const Color& body);

  std::unique_ptr<gl::EglOffscreenContext> context;
  std::unique_ptr<gl::GlRenderer> renderer;
  std::vector<std::uint8_t> pixels;  // RGBA, top row first
  Camera* camera = nullptr;
};

}  // namespace engine::testing
