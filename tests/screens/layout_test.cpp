// Every screen a player may have: phones, tablets and desktop windows, from the start and
// after turning or resizing to each of the others. On each: every listed button inside the
// screen and its safe area and large enough to tap, no two top-most buttons on top of each
// other, every cell of the board inside the free rectangle and off the banner, and the win
// panel's texts and button above their least sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/camera.h"
#include "platform/files.h"
#include "platform/rect_transform.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_win_panel.h"

namespace {

using game_testing::GameTest;
using nlohmann::json;

struct ScreenSize {
  int w, h;
};

const std::vector<ScreenSize>& Sizes() {
  static const std::vector<ScreenSize> sizes = {{720, 1280},  {1080, 1920}, {1170, 2532}, {1536, 2048}, {2048, 1536},
                                                {1920, 1080}, {1366, 768},  {1280, 800},  {844, 390},   {900, 900}};
  return sizes;
}

std::string Name(ScreenSize s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

engine::Rect RectOf(const json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack) {
  return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
         inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// The area two rectangles share.
float Shared(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

class LayoutTest : public GameTest {
 protected:
  void Turn(ScreenSize s) {
    Cmd({{"cmd", "screen"}, {"size", {s.w, s.h}}});
    Wait(0.1f);
  }

  // The buttons and the board as the player sees them now.
  void CheckScreen(const std::string& where) {
    SCOPED_TRACE(where);
    const json state = State();
    const json& layout = state["layout"];
    const engine::Rect screen{0.0f, 0.0f, state["screenSize"][0].get<float>(), state["screenSize"][1].get<float>()};
    const engine::Rect safe = RectOf(layout["safeArea"]);
    const engine::Rect free = RectOf(layout["free"]);
    const float minTarget = layout["minTarget"].get<float>();
    ASSERT_TRUE(Inside(free, safe, 0.5f)) << layout.dump();

    std::vector<std::pair<std::string, engine::Rect>> topMost;
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons) {
      const std::string name = button["name"];
      const engine::Rect r = RectOf(button["rect"]);
      EXPECT_TRUE(Inside(r, screen, 0.5f) && Inside(r, safe, 0.5f)) << name << " " << button["rect"].dump();
      EXPECT_GE(std::min(r.width, r.height), minTarget - 0.5f) << name << " is too small to tap";
      if (!button["topMost"].get<bool>()) continue;
      for (const auto& [other, rect] : topMost)
        EXPECT_LT(Shared(r, rect), 1.0f) << name << " overlaps " << other;
      topMost.emplace_back(name, r);
    }
    EXPECT_GE(topMost.size(), 3u) << "the HUD's buttons are listed: " << buttons.dump();

    const Level* level = LevelController::CurrentLevel();
    const engine::Camera* camera = CameraController::MainCamera();
    ASSERT_TRUE(level != nullptr && camera != nullptr);
    const bool banner = !layout["banner"].is_null();
    const engine::Rect bannerRect = banner ? RectOf(layout["banner"]) : engine::Rect{};
    for (int x = 0; x <= level->size.x; ++x)
      for (int z = 0; z <= level->size.y; ++z) {
        const engine::Vector3 p = camera->WorldToScreenPoint({static_cast<float>(x), 0.0f, static_cast<float>(z)});
        const engine::Rect corner{p.x, p.y, 0.0f, 0.0f};
        EXPECT_TRUE(p.z > 0.0f && Inside(corner, free, 1.0f))
            << "board corner (" << x << ", " << z << ") at " << p.x << ", " << p.y << " outside " << layout["free"];
        EXPECT_FALSE(banner && bannerRect.Contains({p.x, p.y})) << "board corner (" << x << ", " << z << ") under the banner";
      }
  }

  // The win panel's headline, amount, caption, last line and button on screen (pixels;
  // the driver's screens are 160 dpi, so one pixel is one dp).
  void CheckWinPanel(const std::string& where) {
    SCOPED_TRACE(where);
    const json panel = State()["layout"]["winPanel"];
    ASSERT_TRUE(panel.is_object()) << "the win panel shows";
    EXPECT_GE(panel["title"].get<float>(), EnvironmentWinPanel::kMinTitleDp - 1.0f);
    EXPECT_GE(panel["coins"].get<float>(), EnvironmentWinPanel::kMinCoinsDp - 1.0f);
    EXPECT_GE(panel["rewardText"].get<float>(), EnvironmentWinPanel::kMinButtonTextDp - 1.0f);
    EXPECT_GE(panel["noThanks"].get<float>(), EnvironmentWinPanel::kMinNoThanksDp - 1.0f);
    ASSERT_TRUE(panel["rewardButton"].is_array());
    EXPECT_GE(RectOf(panel["rewardButton"]).height, EnvironmentWinPanel::kMinButtonDp - 1.0f);
  }
};

TEST_F(LayoutTest, EverySizeFromTheStartAndAfterEveryTurn) {
  const auto& sizes = Sizes();
  for (std::size_t a = 0; a < sizes.size(); ++a) {
    options.screenWidth = sizes[a].w;
    options.screenHeight = sizes[a].h;
    PlayLevel("two-cars");
    CheckScreen(Name(sizes[a]) + " from the start");
    for (std::size_t b = 0; b < sizes.size(); ++b) {
      if (b == a) continue;
      Turn(sizes[b]);
      CheckScreen(Name(sizes[a]) + " turned to " + Name(sizes[b]));
      Turn(sizes[a]);
      CheckScreen(Name(sizes[b]) + " turned back to " + Name(sizes[a]));
    }
    ASSERT_TRUE(PlaySolution());
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage && UITouchHandler::Enabled(); }, 15.0f));
    Wait(2.2f);  // the reward button and the last line fade in
    CheckWinPanel(Name(sizes[a]));
    const ScreenSize next = sizes[(a + 1) % sizes.size()];
    Turn(next);
    CheckWinPanel(Name(sizes[a]) + " turned to " + Name(next));
  }
}

// The consent panel a fresh player meets first: its window and buttons on screen and
// large enough to tap on a phone turned to landscape and upright, and after turning.
TEST_F(LayoutTest, TheConsentPanelFitsEveryScreen) {
  engine::Files::WriteAtomic(options.dataDir + "/prefs.json", R"({"int":{},"float":{},"string":{}})");
  options.screenWidth = 844;
  options.screenHeight = 390;
  Launch();
  for (const ScreenSize size : {ScreenSize{844, 390}, ScreenSize{1170, 2532}, ScreenSize{1366, 768}, ScreenSize{844, 390}}) {
    SCOPED_TRACE(Name(size));
    Turn(size);
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)};
    const engine::GameObject* window = engine::GameObject::Find("GDPRCanvas/Panel/Window");
    ASSERT_TRUE(window != nullptr && window->activeInHierarchy());
    engine::Vector3 corners[4];
    engine::RectTransform::Of(window)->GetWorldCorners(corners);
    EXPECT_TRUE(Inside({corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y}, screen, 0.5f));
    const float minTarget = State()["layout"]["minTarget"].get<float>();
    int listed = 0;
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons) {
      const std::string name = button["name"];
      if (name.rfind("GDPRCanvas/", 0) != 0) continue;
      ++listed;
      const engine::Rect r = RectOf(button["rect"]);
      EXPECT_TRUE(Inside(r, screen, 0.5f)) << name;
      EXPECT_GE(std::min(r.width, r.height), minTarget - 0.5f) << name;
    }
    EXPECT_EQ(listed, 3);
  }
}

}  // namespace
