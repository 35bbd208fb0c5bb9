// Fitting the sun's orthographic view around the camera's near frustum.
#include "platform/gl/gl_shadow_map.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"

namespace engine::gl {

GlShadowMap::~GlShadowMap() { Release(); }

void GlShadowMap::Release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
}

void GlShadowMap::SetSize(int size) {
  if (size == size_) return;
  Release();
  size_ = size;
}

void GlShadowMap::Create() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void GlShadowMap::Begin(const Camera& camera, const Vector3& sunDirection, float distance) {
  if (texture_ == 0) Create();

  // The frustum slice from the near plane to the shadow distance, bounded by a sphere
  // (its size does not change as the camera turns: no swimming texels).
  const float nearZ = camera.nearClipPlane();
  const float farZ = std::max(nearZ + 0.1f, std::min(camera.farClipPlane(), distance));
  Vector3 corners[8];
  int n = 0;
  for (float z : {nearZ, farZ})
    for (float y : {0.0f, 1.0f})
      for (float x : {0.0f, 1.0f}) corners[n++] = camera.ViewportToWorldPoint({x, y, z});
  Vector3 centre(0.0f);
  for (const Vector3& c : corners) centre += c;
  centre /= 8.0f;
  float radius = 0.0f;
  for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius * 16.0f) / 16.0f;

  const Vector3 dir = glm::normalize(glm::length(sunDirection) > 1e-6f ? sunDirection : Vector3(0.3f, -1.0f, 0.3f));
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
  const float reach = radius + 40.0f;  // casters up to 40 units outside the slice still cast
  // A view of fixed orientation through the world origin; the box around the centre
  // moves in whole texels only.
  const Matrix4x4 view = glm::lookAt(-dir, Vector3(0.0f), up);
  const float texel = 2.0f * radius / static_cast<float>(size_);
  const Vector4 c = view * Vector4(centre, 1.0f);
  const float x = std::floor(c.x / texel) * texel, y = std::floor(c.y / texel) * texel;
  const float depth = -c.z;  // the view looks down -z
  const Matrix4x4 projection = glm::ortho(x - radius, x + radius, y - radius, y + radius, depth - reach, depth + radius);
  lightViewProj_ = projection * view;
  texelWorld_ = texel;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
}

void GlShadowMap::End() { glDisable(GL_POLYGON_OFFSET_FILL); }

}  // namespace engine::gl
