// The render test fixture.
#include "render_fixture.h"

#include <cstdlib>
#include <ostream>

#include "platform/application.h"
#include "platform/detail/render_world.h"
#include "platform/render_settings.h"
#include "platform/transform.h"

namespace engine::testing {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Each channel is compared by itself and the bound is inclusive: with a tolerance of 3, a
// difference of 3 in all three channels still passes.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void RenderTest::SetUp() {
  EngineTest::SetUp();
  std::string why;
  // Made on a thread of its own and drawn with on this one, as `unpark --offscreen` does.
  context = gl::EglOffscreenContext::CreateAsync().Take(&why);
  // The skip returns from SetUp here, leaving renderer null, and TearDown still runs afterwards.
  if (context == nullptr) GTEST_SKIP() << "render tests need a surfaceless EGL display with GLES 3: " << why;
  // The renderer builds its GL programs on construction, so the context has to exist first.
  renderer = std::make_unique<gl::GlRenderer>();
  ASSERT_TRUE(renderer->ok()) << "the renderer's programs did not build";
  renderer->Resize(kWidth, kHeight);
  // The screen takes the renderer's size so that positions from WorldToScreenPoint can be used
  // directly as pixel coordinates in At.
  Screen::SetSize(kWidth, kHeight);
  Screen::SetSafeArea({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
  RenderWorld::Current().SetBackend(renderer.get());
}

// The order matters. RenderWorld holds a plain pointer to the renderer, so that is cleared before
// the renderer goes, and the renderer goes before the context its GL objects live in. The null
// checks cover a skipped SetUp, where there is no backend to take away.
void RenderTest::TearDown() {
  if (app != nullptr && renderer != nullptr) RenderWorld::Current().SetBackend(nullptr);
  renderer.reset();
  EngineTest::TearDown();
  context.reset();
}

// The frame draws through the backend set in SetUp, and the copy in pixels is what At, Mean and
// Save use until the next Draw.
void RenderTest::Draw(float dt) {
  app->Frame(dt);
  ASSERT_TRUE(renderer->ReadPixels(pixels));
}

// y counts up from the bottom while the rows are stored from the top, so y = 0 reads row kHeight -
// 1. Positions outside the picture are clamped to the nearest edge pixel, and the fourth byte of
// each pixel is left out.
Rgb RenderTest::At(int x, int y) const {
  x = x < 0 ? 0 : (x >= kWidth ? kWidth - 1 : x);
  y = y < 0 ? 0 : (y >= kHeight ? kHeight - 1 : y);
  const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// Needs camera to be set, as MakeScene does. A point that projects off the screen gives an edge
// pixel, not an error.
Rgb RenderTest::AtWorld(const Vector3& world) const {
  const Vector3 p = camera->WorldToScreenPoint(world);
  return At(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Averages a square of 2r + 1 pixels a side, so r = 1 takes 9 samples. At the border the clamping
// in At counts edge pixels more than once, and the integer division rounds down.
Rgb RenderTest::Mean(int x, int y, int r) const {
  Rgb sum;
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const Rgb c = At(x + dx, y + dy);
      sum.r += c.r, sum.g += c.g, sum.b += c.b;
      ++n;
    }
  return {sum.r / n, sum.g / n, sum.b / n};
}

std::string RenderTest::Save(const std::string& name) const {
  const std::string path = dataDir + "/" + name + ".png";
  gl::WritePng(path, kWidth, kHeight, pixels);
  return path;
}

MeshRenderer* RenderTest::AddModel(const std::string& name, Mesh mesh, const Vector3& position, const std::string& shader) {
  auto* object = GameObject::Create(name);
  object->transform()->SetPosition(position);
  auto* renderer = object->AddComponent<MeshRenderer>();
  // The name is set before the mesh is moved into the store, as the local copy is not usable
  // afterwards.
  mesh.name = name;
  renderer->SetMesh(Meshes::Add(std::move(mesh)));
  renderer->SetMaterial(Materials::Create(name, shader));
  return renderer;
}

MeshRenderer* RenderTest::AddCar(const Vector3& position, const Color& body) {
  Mesh car = MeshBuilder::Box({0.8f, 0.5f, 1.7f}, Color(1.0f, 1.0f, 1.0f, 0.0f));
  car.Append(MeshBuilder::Box({0.7f, 0.3f, 0.8f}, Color(0.15f, 0.18f, 0.25f, 1.0f)),
             TRS({0.0f, 0.35f, -0.1f}, kQuaternionIdentity, Vector3(1.0f)));
  // The lift of 0.25 is half the body's height of 0.5, which puts the underside of a box built
  // round its centre at the given position.
  MeshRenderer* renderer = AddModel("Car", std::move(car), position + Vector3(0.0f, 0.25f, 0.0f), "Unpark/Car");
  MaterialPropertyBlock block;
  // The paint goes into this renderer's override block, leaving the material's own values alone.
  block.SetColor("_SwappableColor", body);
  renderer->SetPropertyBlock(block);
  return renderer;
}

Camera* RenderTest::MakeScene() {
  RenderSettings& settings = RenderSettings::Current();
  settings.sunDirection = {0.5f, -0.8f, 0.3f};
  settings.shadows = true;
  settings.shadowDistance = 40.0f;
  // The grass lies 0.01 below the board, so the two flat surfaces do not fight for the same depth
  // where they overlap.
  AddModel("Grass", MeshBuilder::Quad(60.0f, 60.0f, Color(0.54f, 0.79f, 0.15f)), {3.0f, -0.01f, 4.0f});
  AddModel("Board", MeshBuilder::Quad(6.0f, 8.0f, Color(0.29f, 0.31f, 0.41f)), {3.0f, 0.0f, 4.0f},
           "Unpark/ParkingPattern");

  auto* object = GameObject::Create("Main Camera");
  object->SetTag("MainCamera");
  object->transform()->SetPosition({3.0f, 11.0f, -3.0f});
  // The direction is target minus eye, (0, -11, 7): the camera looks down and forward at the
  // board's position.
  object->transform()->SetRotation(LookRotation(Vector3(3.0f, 0.0f, 4.0f) - Vector3(3.0f, 11.0f, -3.0f)));
  camera = object->AddComponent<Camera>();
  camera->SetFieldOfView(50.0f);
  return camera;
}

}  // namespace engine::testing
