// Offscreen frames of a small scene: surfaces, car paint, sun and shadow, fog,
// multisampling, particles, mesh edits, the scaled frame and screenshots, checked at
// known pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/detail/render_world.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Points of the test scene (see MakeScene): a car at (2.3, 3.5); the sun travels +x +z,
// so its shadow falls beside it towards +x.
const Vector3 kCarAt{2.3f, 0.0f, 3.5f};
const Vector3 kBodyTop{2.3f, 0.5f, 4.15f};    // paint, in front of the window band
const Vector3 kWindowTop{2.3f, 0.75f, 3.4f};   // dark band, never painted
const Vector3 kInShadow{2.85f, 0.0f, 3.6f};    // board beside the car, away from the sun
const Vector3 kOpenBoard{1.5f, 0.0f, 6.5f};    // a cell centre with nothing near
const Vector3 kLaneMark{3.0f, 0.0f, 6.6f};     // on a cell border
const Vector3 kGrass{-3.0f, 0.0f, 2.0f};

TEST_F(RenderTest, SurfacesTakeTheirColoursAndTheCarItsPaint) {
  MakeScene();
  MeshRenderer* car = AddCar(kCarAt, Color(1.0f, 0.42f, 0.42f));  // coral
  Draw();
  const Rgb board = AtWorld(kOpenBoard), grass = AtWorld(kGrass), body = AtWorld(kBodyTop);
  EXPECT_TRUE(board.b > board.r && board.b > board.g && board.Sum() > 150 && board.Sum() < 450) << board;
  EXPECT_TRUE(grass.g > grass.r + 40 && grass.g > grass.b + 60) << grass;
  EXPECT_TRUE(body.r > body.g + 60 && body.r > body.b + 60) << body;
  EXPECT_LT(AtWorld(kWindowTop).Sum(), 200) << "the window band is not painted";
  EXPECT_LT(AtWorld(kInShadow).Sum(), board.Sum() * 3 / 4) << "the car casts a shadow away from the sun";

  // The override block: another paint, the grey of a disabled car, the shine flash.
  struct Case {
    const char* property;
    Vector4 value;
    bool (*holds)(const Rgb& now, const Rgb& unchanged);
  };
  const Case cases[] = {
      {"_SwappableColor", {0.3f, 0.59f, 1.0f, 1.0f}, [](const Rgb& c, const Rgb&) { return c.b > c.r + 60; }},
      {"_GrayscaleIntensity", {1.0f, 0.0f, 0.0f, 0.0f},
       [](const Rgb& c, const Rgb&) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; }},
      {"_Albedo", {0.4f, 0.4f, 0.4f, 0.4f}, [](const Rgb& c, const Rgb& unchanged) { return c.Sum() > unchanged.Sum() + 60; }},
  };
  for (const Case& c : cases) {
    MaterialPropertyBlock block;
    block.SetColor("_SwappableColor", Color(1.0f, 0.42f, 0.42f));
    block.SetVector(c.property, c.value);
    car->SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(c.holds(AtWorld(kBodyTop), body)) << c.property << ": " << AtWorld(kBodyTop);
  }
  Save("surfaces");
}

TEST_F(RenderTest, CarsOfOneMeshShareADrawAndEachKeepsItsOwnLook) {
  MakeScene();
  MeshRenderer* coral = AddCar(kCarAt, Color(1.0f, 0.42f, 0.42f));
  Draw();
  const int litDraws = renderer->stats().litDraws, shadowDraws = renderer->stats().shadowDraws;
  const Rgb alone = AtWorld(kBodyTop);

  // Two more of the same mesh and material: one painted blue, one grey and mirrored
  // (a negative scale: its outside must still be what is drawn and lit).
  const auto copy = [&](float dx, const char* property, const Vector4& value, float scaleX) {
    auto* object = GameObject::Create("Copy");
    object->transform()->SetPosition(coral->transform()->position() + Vector3(dx, 0.0f, 0.0f));
    object->transform()->SetLocalScale({scaleX, 1.0f, 1.0f});
    auto* copy = object->AddComponent<MeshRenderer>();
    copy->SetMesh(coral->mesh());
    copy->SetMaterial(coral->material());
    MaterialPropertyBlock block;
    block.SetVector(property, value);
    copy->SetPropertyBlock(block);
  };
  copy(-1.3f, "_SwappableColor", {0.3f, 0.59f, 1.0f, 1.0f}, 1.0f);
  Draw();
  EXPECT_EQ(renderer->stats().litDraws, litDraws) << "the two cars are one batch";
  copy(1.3f, "_GrayscaleIntensity", {1.0f, 0.0f, 0.0f, 0.0f}, -1.0f);
  Draw();
  EXPECT_EQ(renderer->stats().litDraws, litDraws + 1) << "the mirrored one is culled the other way round";
  EXPECT_EQ(renderer->stats().shadowDraws, shadowDraws) << "one mesh: one shadow draw";
  const Rgb coralNow = AtWorld(kBodyTop), blue = AtWorld(kBodyTop + Vector3(-1.3f, 0.0f, 0.0f)),
            grey = AtWorld(kBodyTop + Vector3(1.3f, 0.0f, 0.0f));
  EXPECT_TRUE(Near(coralNow, alone, 6)) << coralNow << " vs " << alone;
  EXPECT_TRUE(blue.b > blue.r + 60) << blue;
  EXPECT_TRUE(std::abs(grey.r - grey.g) < 12 && std::abs(grey.g - grey.b) < 12) << grey;
  EXPECT_GT(grey.Sum(), alone.Sum() / 2) << "the mirrored car's top is lit, not turned away";
  Save("instances");
}

TEST_F(RenderTest, AScaledFrameIsDrawnSmallerAndShownAtFullSize) {
  MakeScene();
  AddCar(kCarAt, Color(1.0f, 0.42f, 0.42f));
  Draw();
  const Rgb body = AtWorld(kBodyTop), board = AtWorld(kOpenBoard), grass = AtWorld(kGrass);

  RenderWorld::Current().SetBackend(nullptr);
  gl::GlRendererOptions options;
  options.scaled = true;
  renderer = std::make_unique<gl::GlRenderer>(options);
  RenderWorld::Current().SetBackend(renderer.get());
  renderer->Resize(kWidth, kHeight, 3.0f);  // a 3x screen: drawn as at 2x
  EXPECT_EQ(renderer->drawWidth(), kWidth * 2 / 3);
  EXPECT_EQ(renderer->drawHeight(), (kHeight * 2 + 1) / 3);
  Draw();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight * 4) << "read back at the shown size";
  EXPECT_TRUE(Near(AtWorld(kBodyTop), body, 24)) << AtWorld(kBodyTop) << " vs " << body;
  EXPECT_TRUE(Near(AtWorld(kOpenBoard), board, 24)) << AtWorld(kOpenBoard) << " vs " << board;
  EXPECT_TRUE(Near(AtWorld(kGrass), grass, 24)) << AtWorld(kGrass) << " vs " << grass;

  // Slow frames step the drawn size down within the same buffers (making buffers waits
  // for the driver: a hitch), and back up; the picture stays whole.
  Log::Take();
  for (int i = 0; i < 10; ++i) renderer->FrameShown(0.05f, 1.0f / 60.0f);  // half a second: one step
  const int stepped = renderer->drawWidth();
  EXPECT_LT(stepped, kWidth * 2 / 3);
  EXPECT_EQ(renderer->samples(), 4);
  Draw();
  EXPECT_TRUE(Near(AtWorld(kBodyTop), body, 32)) << AtWorld(kBodyTop) << " vs " << body;
  Save("scaled");
  for (int i = 0; i < 180; ++i) renderer->FrameShown(0.015f, 1.0f / 60.0f);  // over two good seconds: one step up
  EXPECT_GT(renderer->drawWidth(), stepped);
  Draw();
  EXPECT_TRUE(Near(AtWorld(kBodyTop), body, 24)) << AtWorld(kBodyTop) << " vs " << body;
  const std::vector<LogLine> lines = Log::Take();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.find("frames drawn at") != std::string::npos; }), 2);
  for (const LogLine& l : lines) EXPECT_EQ(l.text.find("frame buffers made"), std::string::npos) << l.text;
}

// A frame drawn in the lower-left part of its buffers is upscaled from that part alone:
// what an earlier, larger frame left beyond it never bleeds into the shown edge.
TEST_F(RenderTest, AFrameDrawnSmallerIsUpscaledFromItsPartAlone) {
  constexpr int kShown = 40, kPart = 20;
  gl::GlFrameTarget target(true);
  ASSERT_TRUE(target.Resize(kShown, kShown, kShown, kShown));
  const auto clear = [&](float r, float g, float b) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  };
  target.SetDrawSize(kShown * 3 / 4, kShown * 3 / 4);
  clear(1.0f, 0.0f, 0.0f);  // red over the larger frame
  target.Upscale();
  target.SetDrawSize(kPart, kPart);
  clear(0.0f, 1.0f, 0.0f);  // green, then the part's left half blue
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kPart / 2, kPart);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  target.PrepareResolve();  // writes a few pixels of the buffers: they must not show
  target.Upscale();
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(target.ReadPixels(rgba));
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(kShown) * kShown * 4);
  const auto at = [&](int x, int y) {  // from the bottom left
    const std::size_t i = (static_cast<std::size_t>(kShown - 1 - y) * kShown + static_cast<std::size_t>(x)) * 4;
    return Rgb{rgba[i], rgba[i + 1], rgba[i + 2]};
  };
  for (int i = 0; i < kShown; ++i) {
    EXPECT_TRUE(Near(at(kShown - 1, i), {0, 255, 0}, 0)) << "right edge, row " << i << ": " << at(kShown - 1, i);
    EXPECT_TRUE(Near(at(i, kShown - 1), at(i, 0), 0)) << "top edge, column " << i << ": " << at(i, kShown - 1);
    EXPECT_TRUE(Near(at(0, i), {0, 0, 255}, 0)) << "left edge, row " << i << ": " << at(0, i);
  }
  // Filtered: the colours meet in the middle over a pixel or two, not on a hard step.
  EXPECT_TRUE(Near(at(kShown / 2 - 3, kShown / 2), {0, 0, 255}, 0)) << at(kShown / 2 - 3, kShown / 2);
  EXPECT_TRUE(Near(at(kShown / 2 + 2, kShown / 2), {0, 255, 0}, 0)) << at(kShown / 2 + 2, kShown / 2);
  const Rgb middle = at(kShown / 2, kShown / 2);
  EXPECT_TRUE(middle.g > 40 && middle.b > 40) << middle;
}

// Static scenery: children of one parent with one material are one draw, which looks as
// the renderers drawn one by one would, and keeps showing every change.
TEST_F(RenderTest, StaticSceneryIsMergedAndDrawnAsItIs) {
  MakeScene();
  Transform* street = GameObject::Create("Street")->transform();
  street->SetPosition({1.0f, 0.0f, 2.0f});
  Material* lit = Materials::Create("Scenery", "Unpark/Lit");
  std::vector<MeshRenderer*> parts;
  const auto add = [&](Mesh mesh, const Vector3& local, const Vector3& scale) {
    auto* object = GameObject::Create("Part", street);
    object->transform()->SetLocalPosition(local);
    object->transform()->SetLocalScale(scale);
    auto* part = object->AddComponent<MeshRenderer>();
    part->SetMesh(Meshes::Add(std::move(mesh)));
    part->SetMaterial(lit);
    parts.push_back(part);
    return part;
  };
  add(MeshBuilder::Box({0.8f, 0.8f, 0.8f}, Color(1.0f, 0.85f, 0.24f)), {0.5f, 0.4f, 1.0f}, Vector3(1.0f));
  // Mirrored: its outside must still be what is drawn and lit.
  add(MeshBuilder::Box({0.6f, 1.2f, 0.6f}, Color(0.3f, 0.59f, 1.0f)), {2.5f, 0.6f, 1.5f}, {-1.0f, 1.0f, 1.0f});
  MeshRenderer* painted = add(MeshBuilder::Box({0.9f, 0.5f, 0.9f}, Color(1.0f, 1.0f, 1.0f, 0.0f)), {1.5f, 0.25f, 3.5f},
                              Vector3(1.0f));
  MaterialPropertyBlock coral;
  coral.SetColor("_SwappableColor", Color(1.0f, 0.42f, 0.42f));
  painted->SetPropertyBlock(coral);

  // The frame drawn one renderer at a time, or merged.
  const auto frame = [&](bool merged) {
    for (MeshRenderer* part : parts) part->SetStatic(merged);
    Draw();
    return pixels;
  };
  // Pixels that differ by more than a rounding (edges may fall a sample apart).
  const auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
      if (std::abs(a[i] - b[i]) > 24 || std::abs(a[i + 1] - b[i + 1]) > 24 || std::abs(a[i + 2] - b[i + 2]) > 24) ++count;
    return count;
  };
  constexpr int kEdgePixels = 60;  // of 230 400

  const std::vector<std::uint8_t> alone = frame(false);
  const gl::GlFrameStats one = renderer->stats();
  frame(true);
  EXPECT_EQ(renderer->stats().merges, 1);
  EXPECT_LE(differing(pixels, alone), kEdgePixels) << Save("static-merged");
  EXPECT_EQ(renderer->stats().litDraws, one.litDraws - 2) << "three renderers, one draw";
  EXPECT_EQ(renderer->stats().shadowDraws, one.shadowDraws - 2);
  EXPECT_EQ(renderer->stats().triangles, one.triangles);

  // Changes, each drawn merged against the same scene drawn one by one: the parent
  // moves (nothing merged again), a part is recoloured or moves under it (its own
  // vertices written again), one is switched off (all merged again, without it).
  struct Change {
    const char* what;
    std::function<void()> apply;
    int merges;
  };
  const Change changes[] = {
      {"the parent moves", [&] { street->SetPosition({0.2f, 0.0f, 2.6f}); }, 0},
      {"a part is recoloured",
       [&] {
         MaterialPropertyBlock blue;
         blue.SetColor("_SwappableColor", Color(0.3f, 0.59f, 1.0f));
         painted->SetPropertyBlock(blue);
       },
       0},
      {"a part moves under it", [&] { painted->transform()->SetLocalPosition({3.0f, 0.25f, 4.5f}); }, 0},
      {"a part is switched off", [&] { parts[0]->SetEnabled(false); }, 1},
  };
  for (const Change& change : changes) {
    change.apply();
    Draw();
    EXPECT_EQ(renderer->stats().merges, change.merges) << change.what;
    const std::vector<std::uint8_t> merged = pixels;
    EXPECT_GT(differing(merged, alone), kEdgePixels) << change.what << ": the picture changed";
    EXPECT_LE(differing(merged, frame(false)), kEdgePixels) << change.what << ": " << Save("static-change");
    frame(true);
  }
}

TEST_F(RenderTest, LaneMarksFadeWithTheBlendCoefficient) {
  MakeScene();
  Material* board = Materials::Find("Board");
  board->SetFloat("_BlendCoef", 0.0f);
  Draw();
  const Rgb mark = AtWorld(kLaneMark), open = AtWorld(kOpenBoard);
  EXPECT_GT(mark.Sum(), open.Sum() + 120) << mark << " vs " << open;
  board->SetFloat("_BlendCoef", 1.0f);
  Draw();
  EXPECT_TRUE(Near(AtWorld(kLaneMark), open, 6)) << AtWorld(kLaneMark) << " vs " << open;
}

TEST_F(RenderTest, ShadowsFollowTheSettings) {
  MakeScene();
  AddCar(kCarAt, Color(1.0f, 0.42f, 0.42f));
  RenderSettings& settings = RenderSettings::Current();
  struct Case {
    bool shadows;
    float distance;
    bool shadowed;
  };
  // Off; on; and a shadow distance shorter than the camera's distance to the board.
  for (const Case& c : {Case{false, 40.0f, false}, Case{true, 40.0f, true}, Case{true, 5.0f, false}}) {
    settings.shadows = c.shadows;
    settings.shadowDistance = c.distance;
    Draw();
    const bool shadowed = AtWorld(kInShadow).Sum() < AtWorld(kOpenBoard).Sum() * 3 / 4;
    EXPECT_EQ(shadowed, c.shadowed) << "shadows " << c.shadows << ", distance " << c.distance;
  }
}

TEST_F(RenderTest, FogTintsTheDistanceOnly) {
  MakeScene();
  RenderSettings& settings = RenderSettings::Current();
  const Vector3 farGrass{3.0f, 0.0f, 24.0f};
  Draw();
  const Rgb nearBefore = AtWorld(kOpenBoard), farBefore = AtWorld(farGrass);
  settings.fog = true;
  settings.fogMode = FogMode::Linear;
  settings.fogColor = Color(1.0f, 1.0f, 1.0f);
  settings.fogStartDistance = 16.0f;
  settings.fogEndDistance = 30.0f;
  Draw();
  EXPECT_TRUE(Near(AtWorld(kOpenBoard), nearBefore, 3)) << AtWorld(kOpenBoard) << " vs " << nearBefore;
  EXPECT_GT(AtWorld(farGrass).Sum(), farBefore.Sum() + 90) << AtWorld(farGrass) << " vs " << farBefore;
}

TEST_F(RenderTest, EdgesAreMultisampled) {
  MakeScene();
  MeshRenderer* car = AddCar(kCarAt, Color(1.0f, 1.0f, 1.0f));
  car->transform()->SetRotation(Euler(0.0f, 20.0f, 0.0f));  // slanted edges on screen
  car->material()->SetFloat("_Emission", 1.0f);                // one flat white everywhere
  Materials::Find("Board")->SetFloat("_BlendCoef", 1.0f);       // no lane marks
  RenderSettings::Current().shadows = false;
  Draw();
  // Along a row through the car: pixels between the board's and the body's brightness
  // exist only where edge pixels are partly covered.
  const Vector3 centre = camera->WorldToScreenPoint(kCarAt + Vector3(0.0f, 0.5f, 0.6f));
  const int y = static_cast<int>(centre.y);
  const int boardSum = AtWorld(kOpenBoard).Sum(), bodySum = At(static_cast<int>(centre.x), y).Sum();
  int between = 0;
  for (int x = static_cast<int>(centre.x) - 40; x < static_cast<int>(centre.x) + 40; ++x) {
    const int s = At(x, y).Sum();
    if (s > boardSum + 60 && s < bodySum - 60) ++between;
  }
  EXPECT_GT(between, 0) << "no partly covered pixels on the car's edges";
}

TEST_F(RenderTest, ParticlesShowWhereTheyAre) {
  MakeScene();
  auto* object = GameObject::Create("Sparkles");
  object->transform()->SetPosition(kOpenBoard + Vector3(0.0f, 0.3f, 0.0f));
  auto* sparkles = object->AddComponent<ParticleSystem>();
  sparkles->main.startSpeed = 0.0f;
  sparkles->main.startSize = 1.2f;
  sparkles->main.startLifetime = 2.0f;
  sparkles->main.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
  sparkles->emission.rateOverTime = 0.0f;
  sparkles->shape.radius = 0.0f;
  sparkles->renderer.look = ParticleLook::Sparkle;
  sparkles->renderer.additive = true;
  Draw();
  const Rgb before = AtWorld(kOpenBoard);
  sparkles->Emit(1);
  Draw();
  const Rgb lit = AtWorld(kOpenBoard + Vector3(0.0f, 0.3f, 0.0f));
  EXPECT_GT(lit.r, before.r + 100) << lit << " vs " << before;
  sparkles->Clear();
  Draw();
  EXPECT_TRUE(Near(AtWorld(kOpenBoard + Vector3(0.0f, 0.3f, 0.0f)), before, 4));
}

TEST_F(RenderTest, EditedAndRemovedMeshesAreDrawnAsTheyAreNow) {
  MakeScene();
  MeshRenderer* block = AddModel("Block", MeshBuilder::Box({0.8f, 0.4f, 0.8f}, Color(1.0f, 0.85f, 0.24f)),
                                 kOpenBoard + Vector3(0.0f, 0.2f, 0.0f));
  Draw();
  const Vector3 top = kOpenBoard + Vector3(0.0f, 0.4f, 0.0f);
  EXPECT_TRUE(AtWorld(top).r > AtWorld(top).b + 80) << AtWorld(top);
  Mesh* mesh = Meshes::Edit(block->mesh());
  for (Color& c : mesh->colors) c = Color(0.3f, 0.59f, 1.0f);
  Draw();
  EXPECT_TRUE(AtWorld(top).b > AtWorld(top).r + 80) << "edited colours are uploaded again: " << AtWorld(top);
  Meshes::Remove(block->mesh());
  Draw();
  EXPECT_TRUE(Near(AtWorld(top), AtWorld(kOpenBoard), 30)) << "a removed mesh is not drawn: " << AtWorld(top);
}

TEST_F(RenderTest, ANewAppDrawsItsOwnMeshesNotTheLastOnes) {
  // A relaunch: the next App's first mesh has the same handle as the last App's first.
  for (const Color& color : {Color(1.0f, 0.2f, 0.2f), Color(0.2f, 0.4f, 1.0f)}) {
    RenderWorld::Current().SetBackend(nullptr);
    app.reset();
    app = std::make_unique<App>(AppConfig{.dataPath = dataDir});
    RenderWorld::Current().SetBackend(renderer.get());
    AddModel("Slab", MeshBuilder::Box({20.0f, 0.2f, 20.0f}, color), {3.0f, 0.0f, 4.0f});
    MakeScene();
    Draw();
    const Rgb top = AtWorld({3.0f, 0.1f, 4.0f});
    if (color.r > 0.5f) EXPECT_GT(top.r, top.b + 60) << top;
    else EXPECT_GT(top.b, top.r + 60) << "drawn with the last App's mesh: " << top;
  }
}

TEST_F(RenderTest, ScreenshotsAreTheFrameAsPng) {
  MakeScene();
  AddCar(kCarAt, Color(0.42f, 0.8f, 0.47f));
  Draw();
  const std::string path = dataDir + "/shot.png";
  std::string error;
  ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
  int w = 0, h = 0, n = 0;
  stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  const Vector3 p = camera->WorldToScreenPoint(kBodyTop);
  const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - static_cast<int>(p.y)) * kWidth + static_cast<std::size_t>(p.x)) * 4;
  const Rgb fromFile{png[i], png[i + 1], png[i + 2]};
  EXPECT_TRUE(Near(fromFile, AtWorld(kBodyTop), 0)) << fromFile;
  stbi_image_free(png);
  // Resized and not drawn since (a window dragged between a frame and a screenshot): the
  // picture is still the last frame, at the size it was drawn.
  for (const int scale : {2, -2}) {
    const int width = scale > 0 ? kWidth * scale : kWidth / -scale, height = scale > 0 ? kHeight * scale : kHeight / -scale;
    renderer->Resize(width, height);
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << width << "x" << height << ": " << error;
    png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth) << "resized to " << width << "x" << height;
    EXPECT_EQ(h, kHeight) << "resized to " << width << "x" << height;
    if (w == kWidth && h == kHeight) {
      EXPECT_TRUE(Near({png[i], png[i + 1], png[i + 2]}, fromFile, 0));
    }
    stbi_image_free(png);
  }
}

}  // namespace
}  // namespace engine::testing
