// Offscreen frames of the game itself, as the driver plays it: the start stage, a
// level mid-drive and the win panel, checked at a few known pixel regions (the board's
// asphalt, a car's body colour, the panels' texts and coin) rather than whole images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_fixture.h"
#include "platform/camera.h"
#include "platform/detail/render_world.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/gl/egl_offscreen_context.h"
#include "platform/gl/gl_renderer.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/transform.h"
#include "platform/ui.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "screens/game_ui_controller.h"
#include "screens/ui_controller.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Hue in degrees (0 red, 120 green, 240 blue) and saturation of an sRGB colour.
void HueOf(float r, float g, float b, float& hue, float& saturation) {
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), span = hi - lo;
  saturation = hi > 0.0f ? span / hi : 0.0f;
  hue = 0.0f;
  if (span <= 1e-6f) return;
  if (hi == r) hue = 60.0f * std::fmod((g - b) / span + 6.0f, 6.0f);
  else if (hi == g) hue = 60.0f * ((b - r) / span + 2.0f);
  else hue = 60.0f * ((r - g) / span + 4.0f);
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

class GameRenderTest : public game_testing::GameTest {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    context = engine::gl::EglOffscreenContext::Create(&why);
    if (context == nullptr) GTEST_SKIP() << "render tests need a surfaceless EGL display with GLES 3: " << why;
    renderer = std::make_unique<engine::gl::GlRenderer>();
    ASSERT_TRUE(renderer->ok());
    renderer->Resize(kWidth, kHeight);
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
  }
  void TearDown() override {
    sim.reset();
    renderer.reset();
    context.reset();
    GameTest::TearDown();
  }
  // The fixture's start, with the tap on this smaller screen.
  void StartOnSmallScreen() {
    Wait(2.2f);
    Cmd({{"cmd", "tap"}, {"x", kWidth / 2}, {"y", kHeight / 6}});
    Wait(1.2f);
  }
  // The game as the last frame left it, drawn and read back.
  void Draw() {
    renderer->DrawFrame(engine::RenderWorld::Current());
    ASSERT_TRUE(renderer->ReadPixels(pixels));
  }
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Rgb AtWorld(const engine::Vector3& world) const {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // How many pixels of a UI rectangle (its screen rectangle) are near white, or gold.
  int CountIn(const engine::Component* ui, bool (*wanted)(const Rgb&)) const {
    const engine::Rect r = engine::UI::ScreenRect(engine::RectTransform::Of(ui->gameObject()));
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += wanted(At(x, y)) ? 1 : 0;
    return n;
  }
  static bool White(const Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
  static bool Gold(const Rgb& c) { return c.r > 200 && c.g > 130 && c.b < 90; }
  // The board's own asphalt: blue-grey, darker than mid grey.
  static bool Asphalt(const Rgb& c) { return c.b > c.r && c.b > c.g && c.r + c.g + c.b > 120 && c.r + c.g + c.b < 420; }

  std::unique_ptr<engine::gl::EglOffscreenContext> context;
  std::unique_ptr<engine::gl::GlRenderer> renderer;
  std::vector<std::uint8_t> pixels;
};

TEST_F(GameRenderTest, StartStageShowsTheBoardAndTheTitlePanel) {
  Launch();
  Wait(2.2f);
  Draw();
  const Level* level = LevelController::CurrentLevel();
  ASSERT_NE(level, nullptr);
  // A cell centre of the board's free corner, away from the title panel.
  const Rgb corner = AtWorld({0.5f, 0.0f, static_cast<float>(level->size.y) - 0.5f});
  EXPECT_TRUE(Asphalt(corner)) << corner.r << "," << corner.g << "," << corner.b;
  EnvironmentStartPanel* panel = LevelController::Environment()->EnvironmentStartPanel();
  EXPECT_GT(CountIn(panel->titleImage, White), 20) << "the title's letters";
  EXPECT_GT(CountIn(panel->tapToPlayText, White), 5) << "the tap-to-play text";
}

// A first start's first frame lies under the loader's fade and the privacy question's
// dim: drawn without its scene, into single samples, it stays within a few levels of the
// full picture, the question's panel, text and buttons within a level; once the fade
// lifts, the scene is drawn again and the frames are the same.
TEST_F(GameRenderTest, AFirstStartsCoveredFrameIsWithinAFewLevelsOfTheFullOne) {
  engine::Files::Remove(options.dataDir + "/prefs.json");  // the privacy question not yet answered
  sim = std::make_unique<SimDriver>(options);
  sim->Launch();
  engine::gl::GlRenderer full(engine::gl::GlRendererOptions{.skipHiddenScenes = false});
  full.Resize(kWidth, kHeight);
  std::vector<std::uint8_t> fullPixels;
  const auto compare = [&](bool hidden, int bound) {
    Draw();
    EXPECT_EQ(renderer->stats().sceneHidden, hidden);
    full.DrawFrame(engine::RenderWorld::Current());
    ASSERT_TRUE(full.ReadPixels(fullPixels));
    EXPECT_FALSE(full.stats().sceneHidden);
    int most = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) most = std::max(most, std::abs(pixels[i] - fullPixels[i]));
    EXPECT_LE(most, bound) << (hidden ? "under the covers" : "after the fade");
  };
  const engine::GameObject* question = engine::GameObject::Find("GDPRCanvas/Panel/Window");
  ASSERT_TRUE(question != nullptr && question->activeInHierarchy()) << "the privacy question is up";
  compare(true, static_cast<int>(engine::gl::GlRenderer::kHiddenLevels));
  // The question itself: every pixel of its window as near as the rounding of the blends
  // that stand for the four samples, and none of the scene's share left.
  const engine::Rect window = engine::UI::ScreenRect(engine::RectTransform::Of(question));
  int off = 0;
  for (int y = static_cast<int>(window.y) + 1; y < static_cast<int>(window.yMax()) - 1; ++y)
    for (int x = static_cast<int>(window.x) + 1; x < static_cast<int>(window.xMax()) - 1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
      for (int k = 0; k < 3; ++k) off += std::abs(pixels[i + k] - fullPixels[i + k]) > 1 ? 1 : 0;
    }
  EXPECT_LT(off, static_cast<int>(window.width * window.height) / 200) << "channels of the window more than a level off";
  Wait(1.0f);
  compare(false, 0);
}

TEST_F(GameRenderTest, MidDriveTheCarsShowTheirBodyColours) {
  options.assetsDir = Assets(R"({"movableObjects": [{"name": "car_1x2", "size": [1, 2], "movablePrefab": ["Car_1x2_skin0"]}],
    "obstacles": [], "levels": [{"name": "pair", "size": [4, 4], "par": 2, "movableObjects": [
      {"movableObject": "car_1x2", "position": [0, 2], "angle": 0},
      {"movableObject": "car_1x2", "position": [2, 2], "angle": 0}]}]})");
  Launch();
  StartOnSmallScreen();
  Swipe(0, "up");
  ASSERT_TRUE(WaitUntil([] { return LevelObjectsSpawner::GetCar(0)->speed > 5.0f; }, 2.0f));
  Wait(0.45f);  // past the start's white flash
  // On this small screen the HUD's swipes line lies over the cars driving off the top:
  // the paint is what is looked at here, so the line is put away for the picture.
  UIController::GameUI()->swipesText->gameObject()->SetActive(false);
  Draw();
  for (int i = 0; i < 2; ++i) {
    const MovableController* car = LevelObjectsSpawner::GetCar(i);
    const engine::Vector3 forward = car->transform()->forward();
    // The bonnet: painted, in front of the windows.
    const engine::Vector3 bonnet = car->Position() + forward * 0.62f + engine::Vector3(0.0f, 0.41f, 0.0f);
    const Rgb seen = AtWorld(bonnet);
    float seenHue = 0, seenSaturation = 0, bodyHue = 0, bodySaturation = 0;
    HueOf(seen.r / 255.0f, seen.g / 255.0f, seen.b / 255.0f, seenHue, seenSaturation);
    const engine::Color body = car->BodyColor();
    HueOf(body.r, body.g, body.b, bodyHue, bodySaturation);
    EXPECT_GT(seenSaturation, 0.25f) << "car " << i << ": " << seen.r << "," << seen.g << "," << seen.b;
    EXPECT_LT(HueDistance(seenHue, bodyHue), 30.0f)
        << "car " << i << " (" << (car->isMoving ? "driving" : "parked") << "): " << seen.r << "," << seen.g << ","
        << seen.b << " for body " << body.ToHex();
  }
}

TEST_F(GameRenderTest, WinPanelShowsItsTextCoinAndButton) {
  Launch();
  StartOnSmallScreen();
  ASSERT_TRUE(PlaySolution());
  EnvironmentController* environment = LevelController::Environment();
  ASSERT_TRUE(WaitUntil([environment] {
    return GameController::WinStage() && environment->winAmountOfCoins > 0 &&
           environment->collectedAmount == environment->winAmountOfCoins;
  }, 15.0f));
  Wait(1.0f);  // the reward button fades in
  Draw();
  EnvironmentWinPanel* panel = environment->EnvironmentWinPanel();
  EXPECT_GT(CountIn(panel->perfectText, White), 20) << "PERFECT!";
  EXPECT_GT(CountIn(panel->coinImage, Gold), 10) << "the coin";
  EXPECT_GT(CountIn(panel->coinsText, Gold), 5) << "the coin count";
  const engine::Rect button = engine::UI::ScreenRect(engine::RectTransform::Of(panel->getX3Button->gameObject()));
  // Below the caption, which fills the pill right of the video sign.
  const Rgb face = At(static_cast<int>(button.x + button.width * 0.8f), static_cast<int>(button.y + button.height * 0.15f));
  EXPECT_TRUE(face.g > face.r + 60 && face.b > face.r + 40) << "the teal reward button: " << face.r << "," << face.g << "," << face.b;
}

}  // namespace
