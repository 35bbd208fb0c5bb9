// The frame: shadow pass, camera passes, UI.
#include "platform/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/gl/gl_shaders.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/transform.h"

namespace engine::gl {

namespace {

Vector3 Linear(const Color& c) {
  const auto f = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
  return {f(c.r), f(c.g), f(c.b)};
}

// The uniform material properties (the board's) every batch starts from, so one
// object's values never leak into the next; the per-instance ones start from
// GlInstance's defaults.
const MaterialProperties& Defaults() {
  static const MaterialProperties defaults = [] {
    MaterialProperties p;
    p.SetVector(Shader::PropertyToID("_Tiling"), Vector4(1.0f, 1.0f, 0.0f, 0.0f));
    p.SetFloat(Shader::PropertyToID("_BlendCoef"), 0.0f);
    p.SetColor(Shader::PropertyToID("_MarkColor"), Color(0.95f, 0.95f, 0.95f, 1.0f));
    return p;
  }();
  return defaults;
}

}  // namespace

GlRenderer::GlRenderer(const GlRendererOptions& options)
    : options_(options), dynamic_(options.scale), target_(options.scaled), shadows_(options.shadowMapSize) {
  ok_ = lit_.Build("lit", kLitVertex, kLitFragment) && depth_.Build("shadow", kShadowVertex, kShadowFragment) &&
        particles_.Init() && ui_.Init(options.atlases);
  options_.atlases = nullptr;  // the caller's, needed only here
  if (ok_) {
    lit_.Use();
    glUniform1i(lit_.Location("uShadowMap"), 1);
  }
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Resize(int width, int height, float pixelRatio) {
  shownWidth_ = std::max(width, 1);
  shownHeight_ = std::max(height, 1);
  cap_ = options_.scaled ? CappedScale(shownWidth_, shownHeight_, pixelRatio, options_.scale) : 1.0f;
  ApplyScale();
}

void GlRenderer::ApplyScale() {
  targetStale_ = true;
  samples_ = options_.samples;
  if (!options_.scaled) {
    bufferWidth_ = drawWidth_ = shownWidth_, bufferHeight_ = drawHeight_ = shownHeight_;
    return;
  }
  const auto drawn = [](int size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
  };
  // The buffers hold the cap's frame; a step of the dynamic resolution draws within them.
  bufferWidth_ = std::min(drawn(shownWidth_, cap_), shownWidth_);
  bufferHeight_ = std::min(drawn(shownHeight_, cap_), shownHeight_);
  const float scale = cap_ * dynamic_.scale();
  drawWidth_ = std::min(drawn(shownWidth_, scale), bufferWidth_);
  drawHeight_ = std::min(drawn(shownHeight_, scale), bufferHeight_);
  // The shadow map follows the drawn frame: the power of two nearest its longer side
  // (512 to the option's size), so a frame drawn smaller also fills fewer shadow texels.
  const int longer = std::max(drawWidth_, drawHeight_);
  int texels = 512;
  while (texels * 3 / 2 < longer && texels < options_.shadowMapSize) texels *= 2;
  shadows_.SetSize(std::min(texels, std::max(options_.shadowMapSize, 1)));
}

void GlRenderer::FrameShown(float seconds, float budgetSeconds) {
  if (!options_.scaled || !dynamic_.Frame(seconds, budgetSeconds)) return;
  ApplyScale();
  Log::Info("[Renderer]: frames drawn at " + std::to_string(drawWidth()) + "x" + std::to_string(drawHeight()) +
            " for " + std::to_string(width()) + "x" + std::to_string(height()) + ", " + std::to_string(samples()) +
            " samples");
}

bool GlRenderer::Screenshot(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> rgba;
  if (!ReadPixels(rgba)) {
    if (error != nullptr) *error = "the frame could not be read back";
    return false;
  }
  // At the size of the frame read: a Resize since then makes its buffers only with the next frame.
  return WritePng(path, frame().width(), frame().height(), rgba, error);
}

void GlRenderer::DrawShadows(const RenderWorld& world, const Camera& camera) {
  const RenderSettings& settings = world.settings;
  shadowsDrawn_ = false;
  if (!settings.shadows || settings.shadowDistance <= 0.0f) return;
  batches_.Begin(false);
  statics_.BeginPass();
  const std::vector<RenderWorld::Item>& items = world.items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const RenderWorld::Item& item = items[i];
    if (const int group = statics_.GroupOf(static_cast<int>(i)); group >= 0) {
      if (statics_.group(group).key.castShadows && statics_.FirstInPass(group)) batches_.Add(statics_.group(group), false);
      continue;
    }
    const auto* renderer = dynamic_cast<const MeshRenderer*>(item.renderer);
    if (renderer == nullptr || renderer->shadowCastingMode() == ShadowCasting::Off) continue;
    if (renderer->material() != nullptr && renderer->material()->transparent()) continue;
    if (const GlMesh* mesh = meshes_.Get(world, renderer->mesh())) batches_.Add(*renderer, *mesh, item.localToWorld, true);
  }
  batches_.Upload();
  shadows_.Begin(camera, settings.sunDirection, settings.shadowDistance);
  depth_.Use();
  glUniformMatrix4fv(depth_.Location("uLightViewProj"), 1, GL_FALSE, &shadows_.lightViewProj()[0][0]);
  for (const GlBatch& batch : batches_.batches()) {
    batches_.Bind(batch);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++stats_.shadowDraws;
    stats_.triangles += static_cast<long long>(batch.mesh.indexCount / 3) * batch.count;
  }
  glBindVertexArray(0);
  shadows_.End();
  shadowsDrawn_ = true;
}

void GlRenderer::SetFrameUniforms(const RenderWorld& world, const Camera& camera, const Matrix4x4& viewProj) {
  const RenderSettings& s = world.settings;
  lit_.Use();
  glUniformMatrix4fv(lit_.Location("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  const Vector3 eye = camera.transform()->position();
  glUniform3f(lit_.Location("uCameraPos"), eye.x, eye.y, eye.z);
  const Vector3 toSun = -Normalized(s.sunDirection);
  glUniform3f(lit_.Location("uToSun"), toSun.x, toSun.y, toSun.z);
  const Vector3 sun = Linear(s.sunColor) * s.sunIntensity * 0.9f;
  glUniform3f(lit_.Location("uSunColor"), sun.x, sun.y, sun.z);
  // Sky light from above; the ground returns a dimmer, warmer share of sky and sun.
  const Vector3 sky = Linear(s.ambientLight) * 0.75f;
  const Vector3 ground = sky * 0.45f + sun * Vector3(0.09f, 0.07f, 0.05f);
  glUniform3f(lit_.Location("uSkyAmbient"), sky.x, sky.y, sky.z);
  glUniform3f(lit_.Location("uGroundAmbient"), ground.x, ground.y, ground.z);
  const Vector3 fog = Linear(s.fogColor);
  glUniform4f(lit_.Location("uFogColor"), fog.x, fog.y, fog.z, 1.0f);
  const float mode = !s.fog ? 0.0f : s.fogMode == FogMode::Linear ? 1.0f : s.fogMode == FogMode::Exponential ? 2.0f : 3.0f;
  glUniform4f(lit_.Location("uFog"), mode, s.fogDensity, s.fogStartDistance, s.fogEndDistance);
  glUniform4f(lit_.Location("uShadow"), shadowsDrawn_ ? 1.0f : 0.0f, s.shadowDistance * 0.8f, s.shadowDistance,
              1.0f / static_cast<float>(shadows_.size()));
  glUniformMatrix4fv(lit_.Location("uLightViewProj"), 1, GL_FALSE, &shadows_.lightViewProj()[0][0]);
  glUniform1f(lit_.Location("uShadowNormalOffset"), shadows_.texelWorld() * 1.5f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_.texture());
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawRenderers(const RenderWorld& world, const std::vector<int>& items, const Camera& camera,
                               const Matrix4x4& viewProj, bool transparent) {
  order_.clear();
  for (int index : items) {
    const Renderer* r = world.items()[static_cast<std::size_t>(index)].renderer;
    const bool isTransparent = r->material() != nullptr && r->material()->transparent();
    if (isTransparent == transparent) order_.push_back(index);
  }
  if (order_.empty()) return;
  if (transparent) {  // back to front
    const Vector3 eye = camera.transform()->position();
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
      return SqrMagnitude(world.items()[static_cast<std::size_t>(a)].worldBounds.center - eye) >
             SqrMagnitude(world.items()[static_cast<std::size_t>(b)].worldBounds.center - eye);
    });
  }
  batches_.Begin(true);
  statics_.BeginPass();
  for (int index : order_) {
    if (const int group = statics_.GroupOf(index); group >= 0) {  // opaque only: drawn with its group
      if (statics_.FirstInPass(group)) batches_.Add(statics_.group(group), true);
      continue;
    }
    const RenderWorld::Item& item = world.items()[static_cast<std::size_t>(index)];
    const auto* renderer = dynamic_cast<const MeshRenderer*>(item.renderer);
    if (renderer == nullptr) continue;
    if (const GlMesh* mesh = meshes_.Get(world, renderer->mesh())) batches_.Add(*renderer, *mesh, item.localToWorld, !transparent);
  }
  batches_.Upload();
  SetFrameUniforms(world, camera, viewProj);
  const GLint surface = lit_.Location("uSurface"), transparentLoc = lit_.Location("uTransparent");
  const GLint receive = lit_.Location("uReceiveShadows");
  glUniform1i(transparentLoc, transparent ? 1 : 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  } else {
    glDisable(GL_BLEND);
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  for (const GlBatch& batch : batches_.batches()) {
    // Clockwise seen from outside in the left-handed world (mesh.h); mirrored, the other way.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    const Material* material = batch.material;
    int surfaceKind = 0;
    if (material != nullptr) {
      const std::string& shader = material->shader();
      if (shader == "Unpark/ParkingPattern") {
        surfaceKind = 1;
      } else if (shader != "Unpark/Lit" && shader != "Unpark/Car" &&
                 std::find(reportedShaders_.begin(), reportedShaders_.end(), shader) == reportedShaders_.end()) {
        reportedShaders_.push_back(shader);
        Log::Warning("[Renderer]: unknown shader \"" + shader + "\"; drawn as Unpark/Lit");
      }
    }
    glUniform1i(surface, surfaceKind);
    glUniform1i(receive, batch.receiveShadows ? 1 : 0);
    // What the instances do not carry (the board's lane marks) is set per batch.
    for (const MaterialProperty& p : Defaults()) lit_.Apply(p);
    if (material != nullptr)
      for (const MaterialProperty& p : material->properties()) lit_.Apply(p);
    if (batch.own != nullptr)
      for (const MaterialProperty& p : batch.own->propertyBlock().properties()) lit_.Apply(p);
    batches_.Bind(batch);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++stats_.litDraws;
    stats_.triangles += static_cast<long long>(batch.mesh.indexCount / 3) * batch.count;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
}

void GlRenderer::DrawFrame(const RenderWorld& world) {
  if (!ok_ || shownWidth_ == 0) return;
  if (world.serial() != lastWorld_) {  // another App: its meshes and sprites are not the last one's
    meshes_.Clear();
    statics_.Clear();
    ui_.ForgetSprites();
    lastWorld_ = world.serial();
  }
  stats_ = {};
  const std::vector<Camera*>& cameras = world.cameras();
  const Camera* main = Camera::main() != nullptr ? Camera::main() : (cameras.empty() ? nullptr : cameras.front());
  Matrix4x4 mainViewProj(1.0f);
  if (main != nullptr) mainViewProj = main->projectionMatrix() * main->worldToCameraMatrix();
  // Under covers that let at most a few levels of the scene through, whatever the scene
  // is, its background colour is as good a picture: nothing of it is drawn (nor merged,
  // nor its shadows), and the UI is drawn into single samples as four would draw it.
  ui_.Build(main != nullptr ? &mainViewProj : nullptr, Screen::width(), Screen::height(),
            options_.skipHiddenScenes ? kHiddenLevels / 255.0f : -1.0f);
  stats_.sceneHidden = ui_.singleSamples();
  if (stats_.sceneHidden) {
    if (covered_ == nullptr) covered_ = std::make_unique<GlFrameTarget>();
    if (!covered_->Resize(shownWidth_, shownHeight_, 0)) return;
    shadowsDrawn_ = false;
  } else {
    covered_.reset();
    if (targetStale_) {  // makes buffers only for another shown size, cap or samples
      if (!target_.Resize(shownWidth_, shownHeight_, bufferWidth_, bufferHeight_, samples_)) return;
      target_.SetDrawSize(drawWidth_, drawHeight_);
      targetStale_ = false;
    }
    const int merges = statics_.merges();
    statics_.Update(world);
    stats_.merges = statics_.merges() - merges;
    if (main != nullptr) DrawShadows(world, *main);
    else shadowsDrawn_ = false;
  }
  GlFrameTarget& target = frame();
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
  glViewport(0, 0, target.drawWidth(), target.drawHeight());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color background = main != nullptr ? main->backgroundColor() : Color(0.1f, 0.1f, 0.15f, 1.0f);
  glClearColor(background.r, background.g, background.b, 1.0f);
  // Of a frame drawn smaller, only its part of the buffers (nothing reads the rest).
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, target.drawWidth(), target.drawHeight());
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  // Camera rectangles are in screen pixels; the frame may be drawn at fewer.
  const float sx = static_cast<float>(target.drawWidth()) / static_cast<float>(std::max(target.width(), 1));
  const float sy = static_cast<float>(target.drawHeight()) / static_cast<float>(std::max(target.height(), 1));
  for (std::size_t c = 0; c < cameras.size() && !stats_.sceneHidden; ++c) {
    const Camera& camera = *cameras[c];
    const Rect p = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(p.x * sx)), y = static_cast<GLint>(std::lround(p.y * sy));
    const GLsizei w = static_cast<GLsizei>(std::lround(p.width * sx)), h = static_cast<GLsizei>(std::lround(p.height * sy));
    glViewport(x, y, w, h);
    if (c > 0) {  // later cameras draw over the earlier ones, with depth of their own
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, w, h);
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    DrawRenderers(world, world.VisibleItems(c), camera, viewProj, false);
    if (&camera == main) stats_.uiDraws += ui_.DrawWorld();
    DrawRenderers(world, world.VisibleItems(c), camera, viewProj, true);
    stats_.particleDraws += particles_.Draw(world, camera, viewProj);
  }
  // The scene is drawn: the driver may build its resolve program while it rasterises it.
  target.PrepareResolve();
  // The screen's UI over the scene at the shown size, however small the scene was drawn.
  target.Upscale();
  glViewport(0, 0, target.width(), target.height());
  stats_.uiDraws += ui_.DrawOverlay();
  glDisable(GL_BLEND);
}

}  // namespace engine::gl
