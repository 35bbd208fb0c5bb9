// The sun's shadow map: a depth texture drawn from the sun over the part of the main
// camera's view within the shadow distance, read with percentage-closer filtering.
#pragma once

#include "platform/gl/gl_api.h"
#include "platform/math.h"

namespace engine {
class Camera;
}

namespace engine::gl {

class GlShadowMap {
 public:
  explicit GlShadowMap(int size) : size_(size) {}
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Fits the sun's view to `camera`'s frustum up to `distance` (texel-snapped, so the
  // shadows do not shimmer as the camera moves) and binds the map for drawing depth.
  void Begin(const Camera& camera, const Vector3& sunDirection, float distance);
  void End();
  // Texels per side from the next Begin on.
  void SetSize(int size);

  const Matrix4x4& lightViewProj() const { return lightViewProj_; }
  GLuint texture() const { return texture_; }
  int size() const { return size_; }
  // One texel in world units (for the normal offset against shadow acne).
  float texelWorld() const { return texelWorld_; }

 private:
  void Create();
  void Release();
  int size_;
  GLuint texture_ = 0, framebuffer_ = 0;
  Matrix4x4 lightViewProj_{1.0f};
  float texelWorld_ = 0.05f;
};

}  // namespace engine::gl
