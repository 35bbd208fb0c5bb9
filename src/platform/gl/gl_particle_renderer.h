// Particle effects as camera-facing quads, one instanced draw per system, after the
// opaque scene (depth tested, not written).
#pragma once

#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/math.h"

namespace engine {
class Camera;
class RenderWorld;
}  // namespace engine

namespace engine::gl {

class GlParticleRenderer {
 public:
  GlParticleRenderer() = default;
  ~GlParticleRenderer();
  GlParticleRenderer(const GlParticleRenderer&) = delete;
  GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

  bool Init();
  // Every live system whose layer `camera` shows; the number of draw calls.
  int Draw(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProj);

 private:
  GlProgram program_;
  GLuint vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
  std::size_t capacity_ = 0;  // instances
  std::vector<float> instances_;  // centre and size, colour: 8 floats each
};

}  // namespace engine::gl
