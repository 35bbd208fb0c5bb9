// Instanced particle quads: per instance a world centre, a size and a colour.
#include "platform/gl/gl_particle_renderer.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/detail/render_world.h"
#include "platform/gl/gl_shaders.h"
#include "platform/particle_system.h"
#include "platform/transform.h"

namespace engine::gl {

// Draws particle systems as instanced quads, streaming their particles through one shared instance
// buffer. Init must succeed before Draw, since it builds the program and records the vertex layout
// that Draw relies on. For each system it shows, Draw refills instances_, uploads it over the
// previous system's data and issues one draw call. GL state is set up at the first such system and
// partly restored at the end.
GlParticleRenderer::~GlParticleRenderer() {
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (cornerBuffer_ != 0) glDeleteBuffers(1, &cornerBuffer_);
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

bool GlParticleRenderer::Init() {
  // Building first means a failure returns before any buffer or vertex array is created.
  if (!program_.Build("particles", kParticleVertex, kParticleFragment)) return false;
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vertexArray_);
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};  // a strip
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Each attribute pointer keeps the buffer bound when it is set: location 0 stays on the corners,
  // while 1 and 2 read the instance buffer, whose storage Draw allocates.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
  // A divisor of 1 advances the attribute once per instance, so all four corners share one centre
  // and size.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  instances_.reserve(8 * 1024);
  return true;
}

int GlParticleRenderer::Draw(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProj) {
  bool begun = false;
  int draws = 0;
  const Matrix4x4 cameraToWorld = camera.transform()->localToWorldMatrix();
  // The matrix's first two columns are the camera's right and up axes in world space; normalising
  // removes any scale.
  const Vector3 right = glm::normalize(Vector3(cameraToWorld[0])), up = glm::normalize(Vector3(cameraToWorld[1]));
  for (const ParticleSystem* system : world.particleSystems()) {
    if (system->particleCount() == 0) continue;
    const int layer = system->gameObject()->layer();
    // The range test comes before the shift, which is undefined for 32 or more; layer 5 tests mask
    // bit 32.
    if (layer < 0 || layer >= 32 || (static_cast<unsigned>(camera.cullingMask()) & (1u << layer)) == 0) continue;
    const bool local = system->main.simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4 toWorld = local ? system->transform()->localToWorldMatrix() : Matrix4x4(1.0f);
    instances_.clear();
    for (const Particle& p : system->particles()) {
      // Only the centre is transformed; the size is passed on without the transform's scale.
      const Vector3 centre = local ? MultiplyPoint3x4(toWorld, p.position) : p.position;
      const float values[8] = {centre.x, centre.y, centre.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a};
      instances_.insert(instances_.end(), values, values + 8);
    }
    // With no system to show, this never runs, and GL state is left untouched.
    if (!begun) {
      program_.Use();
      glUniformMatrix4fv(program_.Location("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
      glUniform3f(program_.Location("uCameraRight"), right.x, right.y, right.z);
      glUniform3f(program_.Location("uCameraUp"), up.x, up.y, up.z);
      glBindVertexArray(vertexArray_);
      // This binding must last through the loop, as both buffer uploads below write to it.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      glEnable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
      // Particles are hidden by nearer opaque surfaces but do not hide one another.
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      begun = true;
    }
    const std::size_t count = instances_.size() / 8;
    if (count > capacity_) {
      // Growth at least doubles: from 100, a need for 120 gives 200 and a need for 250 gives 250.
      // The buffer name stays the same, so the recorded attribute pointers remain valid.
      capacity_ = std::max(count, capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 8 * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data());
    glUniform1i(program_.Location("uLook"), static_cast<GLint>(system->renderer.look));
    // The additive look ignores draw order. Both modes use zero and one for alpha, leaving the
    // target's alpha unchanged.
    if (system->renderer.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++draws;
  }
  if (begun) {
    glBindVertexArray(0);
    // Depth clears obey this mask too, so leaving it off would stop the next camera's depth clear.
    glDepthMask(GL_TRUE);
  }
  return draws;
}

}  // namespace engine::gl
