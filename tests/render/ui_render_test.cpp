// Offscreen frames of the UI: rounded panels, text from the game's font, icons, the
// coin, filled images, world-space canvases in the scene, and atlases without pixels.
#include <gtest/gtest.h>

#include "platform/builtin_sprites.h"
#include "platform/canvas.h"
#include "platform/canvas_scaler.h"
#include "platform/detail/render_world.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

// Gives each test a camera that clears to plain grey and one root canvas in screen pixels, so
// expected colours and edges can be worked out by hand. The tests here do not use MakeScene;
// AddImage and the labels hang their rectangles under `root`, and Draw must run before any pixel
// is read.
class UiRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip in the base set-up returns only from that function, so it is asked for again here
    // before anything is built.
    if (IsSkipped()) return;
    BuiltinSprites::Register();
    auto* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    camera = object->AddComponent<Camera>();
    camera->SetBackgroundColor(kBackground);
    // One canvas unit per pixel: rectangles below are screen pixels from the bottom left.
    root = RectTransform::Create("Screen");
    root->gameObject()->AddComponent<Canvas>();
  }

  // An image at a pixel rectangle of the screen.
  Image* AddImage(const std::string& name, const Rect& r, const char* sprite, const Color& color,
                  Image::Type type = Image::Type::Simple) {
    // With both anchors and the pivot at the lower left corner, anchoredPosition is the
    // rectangle's own lower left corner and sizeDelta is its plain size.
    auto* rt = RectTransform::Create(name, root->transform(),
                                     {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                      .anchoredPosition = {r.x, r.y}, .sizeDelta = {r.width, r.height}});
    auto* image = rt->gameObject()->AddComponent<Image>();
    // Without a sprite the image is a flat rectangle of its colour, which the tests on exact
    // colours and covers rely on.
    if (sprite != nullptr) image->SetSprite(sprite);
    image->SetColor(color);
    image->type = type;
    return image;
  }

  // The brightest pixel in a rectangle.
  int Brightest(const Rect& r) const {
    // The result is a channel sum from 0 to 765. Upper bounds are exclusive and fractions are cut
    // off, so an empty rectangle gives 0.
    int best = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) best = std::max(best, At(x, y).Sum());
    return best;
  }

  static constexpr Color kBackground{0.5f, 0.5f, 0.5f, 1.0f};
  // 0.5 of 255 is 127.5, which may land on either side when rounded; comparisons with this grey
  // therefore allow a few levels.
  static constexpr Rgb kGrey{128, 128, 128};
  RectTransform* root = nullptr;
};

TEST_F(UiRenderTest, PanelsTextIconsAndTheCoin) {
  const Rect panel{40, 500, 280, 100};
  // This colour gives the expected {33, 33, 59} below: 0.13 * 255 = 33.2 and 0.23 * 255 = 58.7.
  AddImage("Panel", panel, "ui/rounded", Color(0.13f, 0.13f, 0.23f, 1.0f), Image::Type::Sliced);
  auto* label = RectTransform::Create("Label", root->transform(),
                                      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                       .anchoredPosition = {panel.x + 140, panel.y}, .sizeDelta = {140, 100}});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->SetText("88");
  text->SetFontSize(64);
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleCenter;
  AddImage("Coin", {40, 300, 100, 100}, "ui/coin", Color::White());
  AddImage("Play", {200, 300, 100, 100}, "icon/play", Color(0.18f, 0.77f, 0.71f));
  Draw();

  // The panel's plain part, its rounded corner, and the text inside it.
  EXPECT_TRUE(Near(Mean(static_cast<int>(panel.x) + 60, static_cast<int>(panel.y) + 50, 3), {33, 33, 59}, 3))
      << Mean(static_cast<int>(panel.x) + 60, static_cast<int>(panel.y) + 50, 3);
  // The pixel at (40, 599) is the very corner of the panel's rectangle; the rounding leaves it to
  // the background.
  EXPECT_TRUE(Near(At(static_cast<int>(panel.x), static_cast<int>(panel.yMax()) - 1), kGrey, 3)) << "a round corner";
  EXPECT_TRUE(Near(At(static_cast<int>(panel.center().x), static_cast<int>(panel.yMax()) - 2), {33, 33, 59}, 10));
  // The box spans x 190 to 300 and y 510 to 590. The bare panel sums to 33 + 33 + 59 = 125, under
  // the limit of 200, while a fully covered white pixel reaches 765, over 700.
  const Rect textBox{panel.x + 150, panel.y + 10, 110, 80};  // inside the panel
  EXPECT_GT(Brightest(textBox), 700) << "white glyphs drawn";
  // Emptying the text and drawing again proves that the bright pixels came from the glyphs and
  // that old ones do not stay behind.
  text->SetText("");
  Draw();
  EXPECT_LT(Brightest(textBox), 200) << "no text, no glyphs";

  // The coin is read at its centre; the play icon 10 pixels left of its centre, well inside the
  // triangle.
  const Rgb coin = At(90, 350), play = At(240, 350);
  EXPECT_TRUE(coin.r > 200 && coin.g > 140 && coin.b < 90) << "gold: " << coin;
  EXPECT_TRUE(Near(play, {46, 196, 182}, 4)) << "the icon in the image's colour: " << play;
  EXPECT_TRUE(Near(At(202, 302), kGrey, 3)) << "outside the triangle: " << At(202, 302);
}

TEST_F(UiRenderTest, OnAFrameDrawnSmallerTheScreensUiKeepsEveryPixel) {
  const Rect bar{101, 301, 100, 41};  // odd edges: between two pixels of a frame drawn at a third
  AddImage("Bar", bar, nullptr, Color::White());
  // The world is detached first because the assignment destroys the old renderer, which must not
  // still be the backend at that moment.
  RenderWorld::Current().SetBackend(nullptr);
  renderer = std::make_unique<gl::GlRenderer>(gl::GlRendererOptions{.scaled = true});
  RenderWorld::Current().SetBackend(renderer.get());
  renderer->Resize(kWidth, kHeight, 3.0f);
  // The pixel ratio of 3 caps the scale at 2/3. Three seconds of frames at three times the budget
  // bring the dynamic factor to its floor of 0.5, so 360 * 2/3 * 0.5 = 120 pixels are drawn
  // across.
  for (int i = 0; i < 60; ++i) renderer->FrameShown(0.05f, 1.0f / 60.0f);  // down to the floor
  ASSERT_EQ(renderer->drawWidth(), kWidth / 3);
  Draw();
  // Each edge goes from the background to the image's colour within one shown pixel.
  const int y = static_cast<int>(bar.center().y), x = static_cast<int>(bar.center().x);
  // The bar covers columns 101 to 200 and rows 301 to 341. Each pair holds the last pixel outside
  // and the first one inside; a bar drawn at a third and then enlarged would smear across them.
  const std::pair<Rgb, Rgb> edges[] = {{At(100, y), At(101, y)}, {At(201, y), At(200, y)},
                                        {At(x, 300), At(x, 301)}, {At(x, 342), At(x, 341)}};
  for (const auto& [outside, inside] : edges) {
    EXPECT_TRUE(Near(outside, kGrey, 3)) << outside;
    EXPECT_TRUE(Near(inside, {255, 255, 255}, 3)) << inside;
  }
}

// Full-screen flat dims hide the scene when together they let at most a few levels of
// it through; then it is not drawn, and a red box in front of the camera leaves no trace.
TEST_F(UiRenderTest, TheSceneIsLeftOutOnlyUnderCoversThatHideIt) {
  // The only lit model, so a drawn scene counts exactly one lit draw. It spans z 4.5 to 5.5 and is
  // wide enough to fill the middle of the view.
  AddModel("Box", MeshBuilder::Box({40.0f, 40.0f, 1.0f}, Color(1.0f, 0.0f, 0.0f)), {0.0f, 0.0f, 5.0f});
  const Rect screen{0, 0, kWidth, kHeight};
  struct Cover {
    Rect rect;
    const char* sprite;
    float alpha;
    Image::Type type;
  };
  // What covers let through multiplies: (1 - 0.9667) * (1 - 0.6) * 255 = 3.4 levels, which counts
  // as hidden, while the fade alone leaves 0.0333 * 255 = 8.5, which does not. The last four cases
  // hold the other conditions: the cover must fill the screen, and an opaque colour is not enough
  // for a sprite or a filled image.
  const struct {
    const char* what;
    std::vector<Cover> covers;
    bool hidden;
  } cases[] = {
      {"no cover", {}, false},
      {"the loader's fade and the privacy dim (3.4 levels)",
       {{screen, nullptr, 0.9667f, Image::Type::Simple}, {screen, nullptr, 0.6f, Image::Type::Simple}}, true},
      {"the fade alone (8.5 levels)", {{screen, nullptr, 0.9667f, Image::Type::Simple}}, false},
      {"an opaque cover", {{screen, nullptr, 1.0f, Image::Type::Simple}}, true},
      {"an opaque cover a pixel short", {{{0, 0, kWidth - 1.0f, kHeight}, nullptr, 1.0f, Image::Type::Simple}}, false},
      {"an opaque sprite (its pixels are not known here)", {{screen, "ui/rounded", 1.0f, Image::Type::Sliced}}, false},
      {"an opaque filled image", {{screen, nullptr, 1.0f, Image::Type::Filled}}, false},
  };
  for (const auto& c : cases) {
    std::vector<Image*> made;
    for (const Cover& cover : c.covers)
      made.push_back(AddImage("Cover", cover.rect, cover.sprite, Color(0.0f, 0.0f, 0.0f, cover.alpha), cover.type));
    Draw();
    EXPECT_EQ(renderer->stats().sceneHidden, c.hidden) << c.what;
    EXPECT_EQ(renderer->stats().litDraws, c.hidden ? 0 : 1) << c.what;
    if (!c.hidden && c.covers.empty()) {
      EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 100) << "the box is in view";
    }
    const Rgb centre = At(kWidth / 2, kHeight / 2);
    if (c.hidden) {  // the grey background under the covers, no red
      // One opaque black cover leaves 0. The two dims leave 128 * 0.0333 * 0.4 = 1.7 of the grey,
      // so about 2.
      EXPECT_TRUE(Near(centre, c.covers.size() == 1 ? Rgb{0, 0, 0} : Rgb{2, 2, 2}, 1)) << c.what << ": " << centre;
    }
    // Covers left in place would add to those of the next case and could hide a scene expected to
    // show.
    for (Image* image : made) GameObject::Destroy(image->gameObject());
  }
}

// Above covers that hide the scene the frame is drawn into single samples; its UI is the
// multisampled one's: edges between pixels, round corners, the slices of a panel, text.
TEST_F(UiRenderTest, OverCoversTheUiLooksAsMultisampled) {
  AddImage("Cover", {0, 0, kWidth, kHeight}, nullptr, Color(0.1f, 0.1f, 0.2f, 1.0f));
  // The fractional edges are deliberate: they leave pixels partly covered, where single samples
  // and multisampling would differ first.
  AddImage("Bar", {100.3f, 300.6f, 100.45f, 40.2f}, nullptr, Color::White());
  AddImage("Panel", {40.7f, 420.25f, 280.5f, 100.4f}, "ui/rounded", Color(0.2f, 0.7f, 0.6f), Image::Type::Sliced);
  AddImage("Play", {150.5f, 150.5f, 60.0f, 60.0f}, "icon/play", Color(0.9f, 0.8f, 0.2f));
  auto* label = RectTransform::Create("Label", root->transform(),
                                      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0},
                                       .anchoredPosition = {20.5f, 550.3f}, .sizeDelta = {320, 60}});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->SetText("Allow personalised ads");
  text->SetFontSize(30);
  Draw();
  // Both this check and its opposite below are needed: if the two frames took the same path,
  // comparing them would prove nothing.
  ASSERT_TRUE(renderer->stats().sceneHidden);
  // A copy, since the next Draw overwrites `pixels`.
  const std::vector<std::uint8_t> single = pixels;
  RenderWorld::Current().SetBackend(nullptr);
  // The same UI once more, with the scene drawn under the cover although it cannot be seen, which
  // gives the multisampled reference.
  renderer = std::make_unique<gl::GlRenderer>(gl::GlRendererOptions{.skipHiddenScenes = false});
  renderer->Resize(kWidth, kHeight);
  RenderWorld::Current().SetBackend(renderer.get());
  Draw();
  ASSERT_FALSE(renderer->stats().sceneHidden);
  int most = 0, off = 0;
  // Compares every channel, alpha included. Of the 360 * 640 * 4 = 921600 values none may be more
  // than 3 levels off, and at most 39 more than one.
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int d = std::abs(pixels[i] - single[i]);
    most = std::max(most, d);
    off += d > 1 ? 1 : 0;
  }
  EXPECT_LE(most, 3) << Save("multisampled") << " against single samples";
  EXPECT_LT(off, 40) << "channels more than a level apart";
}

TEST_F(UiRenderTest, FilledImagesShowTheirShare) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 shown, hidden;  // points in the 0..1 square
  };
  // Each pair of points lies on either side of the fill's limit. A quarter from the left ends at x
  // = 0.25, between 0.1 and 0.4; from the right it starts at 0.75, between 0.6 and 0.9. A
  // clockwise quarter turn from the top covers just the upper right quadrant.
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
      {Image::FillMethod::Vertical, 0, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
      // From the top, clockwise: half a turn covers the right half.
      {Image::FillMethod::Radial360, 2, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
      {Image::FillMethod::Radial360, 2, 0.25f, {0.7f, 0.8f}, {0.7f, 0.2f}},
  };
  const Rect r{80, 220, 200, 200};
  // One image serves all cases, so every change must reach the next frame. The first two cases
  // differ in the origin alone, with the same amount.
  Image* image = AddImage("Fill", r, nullptr, Color(1.0f, 0.0f, 0.0f), Image::Type::Filled);
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);
    Draw();
    // Maps the unit square to pixels: (0.1, 0.5) becomes (80 + 20, 220 + 100) = (100, 320).
    const Rgb shown = At(static_cast<int>(r.x + c.shown.x * r.width), static_cast<int>(r.y + c.shown.y * r.height));
    const Rgb hidden = At(static_cast<int>(r.x + c.hidden.x * r.width), static_cast<int>(r.y + c.hidden.y * r.height));
    EXPECT_TRUE(Near(shown, {255, 0, 0}, 2)) << static_cast<int>(c.method) << "/" << c.origin << ": " << shown;
    EXPECT_TRUE(Near(hidden, kGrey, 2)) << static_cast<int>(c.method) << "/" << c.origin << ": " << hidden;
  }
}

TEST_F(UiRenderTest, WorldSpaceCanvasesLieInTheSceneBehindWhatIsInFront) {
  camera->transform()->SetPosition({0.0f, 10.0f, -4.0f});
  // Looks from (0, 10, -4) straight at the origin, the middle of the panel.
  camera->transform()->SetRotation(LookRotation(Vector3(0.0f, -10.0f, 4.0f)));
  // A 4 x 4 unit panel lying on the ground (canvas units are world units here).
  auto* panel = RectTransform::Create("Panel", nullptr, {.sizeDelta = {4, 4}});
  panel->gameObject()->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  panel->transform()->SetPosition({0.0f, 0.01f, 0.0f});
  // The quarter turn about x lays the upright canvas flat, so it covers -2 to 2 in both x and z.
  panel->transform()->SetRotation(Euler(90.0f, 0.0f, 0.0f));
  panel->gameObject()->AddComponent<Image>()->SetColor(Color(1.0f, 1.0f, 1.0f));
  // Stands on the panel, from 0.5 to 1.5 in x and z, with its top at y = 1. The probe on that top
  // has white panel behind it, so blue there shows that depth decides and not the order of
  // drawing.
  AddModel("Box", MeshBuilder::Box({1.0f, 1.0f, 1.0f}, Color(0.0f, 0.0f, 1.0f)), {1.0f, 0.5f, 1.0f});
  Draw();
  EXPECT_TRUE(Near(AtWorld({-1.0f, 0.01f, -1.0f}), {255, 255, 255}, 2)) << AtWorld({-1.0f, 0.01f, -1.0f});
  const Rgb box = AtWorld({1.0f, 1.0f, 1.0f});
  EXPECT_TRUE(box.b > box.r + 80) << "the box stands in front of the panel: " << box;
  // At x = z = 3 the panel has ended at 2 and there is no ground, so the background shows.
  EXPECT_TRUE(Near(AtWorld({3.0f, 0.0f, 3.0f}), kGrey, 2)) << "beyond the panel";
}

TEST_F(UiRenderTest, SpritesOfAnAtlasWithoutPixelsAreDrawnFlatAndSaidOnce) {
  Sprites::Add({.name = "mystery", .atlas = "nowhere", .rect = {0, 0, 64, 64}});
  AddImage("Mystery", {100, 100, 80, 80}, "mystery", Color(0.0f, 1.0f, 0.0f));
  Draw();
  // The second frame meets the same missing atlas again; only then can the count of 1 below show
  // that the message is not repeated.
  Draw();
  EXPECT_TRUE(Near(At(140, 140), {0, 255, 0}, 2)) << At(140, 140);
  EXPECT_EQ(Log::CountOf("[Renderer]: no pixels for the sprite atlas \"nowhere\"; its sprites are drawn flat"), 1u);
}

TEST_F(UiRenderTest, AnAtlasSourceIsAskedOnceWhenItsFirstSpriteIsDrawn) {
  int asked = 0, askedEmpty = 0;
  const std::vector<std::uint8_t> red(16 * 16 * 4, 255);
  // Hides the fixture's member of the same name within this test. The source below hands out a
  // pointer into this vector, so it must stay alive and unresized through the draws.
  std::vector<std::uint8_t> pixels = red;
  for (std::size_t i = 1; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = 0;  // opaque red
  renderer->ui().SetAtlasSource("lazy", [&] {
    ++asked;
    return gl::GlUiRenderer::AtlasPixels{16, 16, pixels.data()};
  });
  renderer->ui().SetAtlasSource("empty", [&] {
    ++askedEmpty;
    return gl::GlUiRenderer::AtlasPixels{};
  });
  Draw();
  EXPECT_EQ(asked, 0) << "nothing of the atlas is on screen yet";

  Sprites::Add({.name = "lazy/red", .atlas = "lazy", .rect = {0, 0, 16, 16}});
  Sprites::Add({.name = "empty/one", .atlas = "empty", .rect = {0, 0, 16, 16}});
  // White leaves the atlas's colours unchanged, so red can only come from its pixels; drawn flat,
  // this image would be white.
  AddImage("Lazy", {100, 100, 80, 80}, "lazy/red", Color(1.0f, 1.0f, 1.0f));
  AddImage("Empty", {200, 100, 80, 80}, "empty/one", Color(0.0f, 0.0f, 1.0f));
  Draw();
  // A second frame with both sprites in view would ask again if an answer, even an empty one, were
  // not remembered.
  Draw();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedEmpty, 1);
  EXPECT_TRUE(Near(At(140, 140), {255, 0, 0}, 2)) << At(140, 140);
  EXPECT_TRUE(Near(At(240, 140), {0, 0, 255}, 2)) << "a source without pixels leaves its sprites flat: " << At(240, 140);
}

}  // namespace
}  // namespace engine::testing
