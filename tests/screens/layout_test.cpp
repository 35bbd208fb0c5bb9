// Every screen a player may have: phones, tablets and desktop windows, from the start and
// after turning or resizing to each of the others. On each: every listed button inside the
// screen and its safe area and large enough to tap, no two top-most buttons on top of each
// other, every cell of the board inside the free rectangle and off the banner, and the win
// panel's texts and button above their least sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/widgets/off_screen_slide.h"
#include "game/game_fixture.h"
#include "meta/chest_room_controller.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/files.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "screens/pause_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/win_ui_controller.h"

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

  // The consent panel's buttons of the driver's list.
  std::vector<json> ConsentButtons() {
    std::vector<json> consent;
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons)
      if (button["name"].get<std::string>().rfind("GDPRCanvas/", 0) == 0) consent.push_back(button);
    return consent;
  }

  // Every listed button inside the screen and its safe area and at least the least tap
  // target, and no two top-most ones on top of each other; a button that covers the
  // whole screen (a "tap anywhere" catcher such as the level-complete backdrop) is the
  // screen's background and may lie under the others. Returns the top-most buttons.
  std::vector<std::pair<std::string, engine::Rect>> CheckButtons() {
    const json state = State();
    const json& layout = state["layout"];
    const engine::Rect screen{0.0f, 0.0f, state["screenSize"][0].get<float>(), state["screenSize"][1].get<float>()};
    const engine::Rect safe = RectOf(layout["safeArea"]);
    const float minTarget = layout["minTarget"].get<float>();
    std::vector<std::pair<std::string, engine::Rect>> topMost;
    const json buttons = Cmd({{"cmd", "ui"}})["buttons"];
    for (const json& button : buttons) {
      const std::string name = button["name"];
      const engine::Rect r = RectOf(button["rect"]);
      const bool catcher = Inside(screen, r, 0.5f);
      EXPECT_TRUE(Inside(r, screen, 0.5f) && (catcher || Inside(r, safe, 0.5f))) << name << " " << button["rect"].dump();
      EXPECT_GE(std::min(r.width, r.height), minTarget - 0.5f) << name << " is too small to tap";
      if (!button["topMost"].get<bool>()) continue;
      for (const auto& [other, rect] : topMost)
        EXPECT_TRUE(catcher || Inside(screen, rect, 0.5f) || Shared(r, rect) < 1.0f) << name << " overlaps " << other;
      topMost.emplace_back(name, r);
    }
    return topMost;
  }

  // The buttons and the board as the player sees them now.
  void CheckScreen(const std::string& where) {
    SCOPED_TRACE(where);
    const json state = State();
    const json& layout = state["layout"];
    const engine::Rect safe = RectOf(layout["safeArea"]);
    const engine::Rect free = RectOf(layout["free"]);
    ASSERT_TRUE(Inside(free, safe, 0.5f)) << layout.dump();
    EXPECT_GE(CheckButtons().size(), 3u) << "the HUD's buttons are listed";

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
  // the driver's screens are 160 dpi, so one pixel is one dp): each one wholly inside the
  // room the HUD and the banner leave, and at its least size unless the panel takes the
  // whole room (a phone too small for the least sizes).
  void CheckWinPanel(const std::string& where) {
    SCOPED_TRACE(where);
    const json layout = State()["layout"];
    const json panel = layout["winPanel"];
    ASSERT_TRUE(panel.is_object()) << "the win panel shows";
    ASSERT_TRUE(panel["rewardButton"].is_array());
    const engine::Rect free = RectOf(layout["free"]);
    const EnvironmentWinPanel* win = LevelController::Environment()->EnvironmentWinPanel();
    const engine::Camera* camera = CameraController::MainCamera();
    // A text's glyph box: its rectangle narrowed to the unwrapped line, by its alignment.
    const auto glyphBox = [camera](const engine::Graphic* graphic) {
      engine::Vector3 c[4];
      graphic->rectTransform()->GetWorldCorners(c);
      if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
        const float share = std::min(1.0f, text->preferredWidth() / text->rectTransform()->size().x);
        const float from = text->alignment == engine::TextAnchor::MiddleLeft ? 0.0f : (1.0f - share) / 2.0f;
        // Corners from the bottom left, clockwise.
        const engine::Vector3 across = c[3] - c[0], bottom = c[0], top = c[1];
        c[0] = bottom + across * from;
        c[1] = top + across * from;
        c[2] = top + across * (from + share);
        c[3] = bottom + across * (from + share);
      }
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const engine::Vector3& corner : c) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      return engine::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Graphic* part : std::initializer_list<const engine::Graphic*>{
             win->perfectText, win->coinsText, win->getX3Button, win->noThanksText}) {
      const engine::Rect r = glyphBox(part);
      EXPECT_TRUE(Inside(r, free, 1.0f)) << part->gameObject()->name() << " at " << r.x << ", " << r.y << " " << r.width
                                         << " x " << r.height << " outside " << layout["free"];
      x0 = std::min(x0, r.xMin()), y0 = std::min(y0, r.yMin()), x1 = std::max(x1, r.xMax()), y1 = std::max(y1, r.yMax());
    }
    if (x1 - x0 >= 0.9f * free.width || y1 - y0 >= 0.9f * free.height) return;  // the room is all it has
    EXPECT_GE(panel["title"].get<float>(), EnvironmentWinPanel::kMinTitleDp - 1.0f);
    EXPECT_GE(panel["coins"].get<float>(), EnvironmentWinPanel::kMinCoinsDp - 1.0f);
    EXPECT_GE(panel["rewardText"].get<float>(), EnvironmentWinPanel::kMinButtonTextDp - 1.0f);
    EXPECT_GE(panel["noThanks"].get<float>(), EnvironmentWinPanel::kMinNoThanksDp - 1.0f);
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
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 15.0f));
    Wait(2.2f);  // the reward button and the last line fade in
    CheckWinPanel(Name(sizes[a]));
    const ScreenSize next = sizes[(a + 1) % sizes.size()];
    Turn(next);
    CheckWinPanel(Name(sizes[a]) + " turned to " + Name(next));
  }
}

// The win panel on the phones players hold most (CSS pixels, as the browser page has
// them), where its least sizes fill the room or more: on screen and clear of the HUD,
// turned too.
TEST_F(LayoutTest, TheWinPanelKeepsToTheRoomOnSmallPhones) {
  for (const ScreenSize size : {ScreenSize{390, 844}, ScreenSize{360, 640}, ScreenSize{320, 568}}) {
    options.screenWidth = size.w;
    options.screenHeight = size.h;
    PlayLevel("two-cars");
    ASSERT_TRUE(PlaySolution());
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 15.0f));
    Wait(2.2f);  // the reward button and the last line fade in
    CheckWinPanel(Name(size));
    Turn({size.h, size.w});
    CheckWinPanel(Name(size) + " on its side");
    sim.reset();
  }
}

// Phones with a notch and a home bar, upright and on their side, and turned from one to
// the other: the HUD keeps to the safe area and whatever it slid out of sight (the
// bottom buttons, the shop, the closed settings column) lies wholly off the screen, not
// just off the safe area; the banner sits inside the safe area, above the home bar, and
// the board inside what the HUD and the banner leave.
TEST_F(LayoutTest, NotchedPhonesKeepEveryControlInTheSafeAreaOrWhollyOffTheScreen) {
  struct Notch {
    ScreenSize size;
    std::vector<float> safe;  // [x, y, w, h] from the bottom left
    const char* name;
  };
  const Notch both{{844, 390}, {47, 21, 750, 369}, "844x390, insets left and right"};
  const Notch left{{844, 390}, {47, 21, 797, 369}, "844x390, notch on the left"};
  const Notch upright{{390, 844}, {0, 34, 390, 763}, "390x844, notch and home bar"};
  const std::vector<std::vector<Notch>> runs = {{both, upright, both}, {upright, left, upright}};
  const std::vector<std::string> sliding = {"HudCanvas/Panel/Skip", "HudCanvas/Panel/Replay", "HudCanvas/Panel/Shop",
                                            "HudCanvas/Panel/Hint", "HudCanvas/Panel/Undo"};
  const std::string column = "HudCanvas/Panel/SafeArea/SettingsColumn/";

  const auto turn = [this](const Notch& n) {
    Cmd({{"cmd", "screen"}, {"size", {n.size.w, n.size.h}}, {"safeArea", n.safe}});
    Wait(0.6f);  // past every slide
  };
  // Every hidden control wholly off the screen; returns how many of the HUD's are hidden.
  const auto checkHidden = [&](const std::string& where) -> int {
    SCOPED_TRACE(where);
    const json state = State();
    const engine::Rect screen{0.0f, 0.0f, state["screenSize"][0].get<float>(), state["screenSize"][1].get<float>()};
    int hiddenHud = 0;
    std::vector<std::string> paths = sliding;
    for (const char* entry : {"Sound", "Vibration", "NoAds", "Restore", "RateUs", "Privacy"}) paths.push_back(column + entry);
    for (const std::string& path : paths) {
      const engine::GameObject* object = engine::GameObject::Find(path);
      if (object == nullptr || !object->activeInHierarchy()) continue;
      const auto* slide = object->GetComponent<Korvane::OffScreenSlide>();
      EXPECT_NE(slide, nullptr) << path;
      if (slide == nullptr || slide->IsShown()) continue;
      hiddenHud += path.rfind(column, 0) == 0 ? 0 : 1;
      const engine::Rect r = engine::UI::ScreenRect(engine::RectTransform::Of(object));
      EXPECT_LT(Shared(r, screen), 0.5f) << path << " hidden at " << r.x << ", " << r.y << " " << r.width << " x " << r.height;
    }
    const json& layout = state["layout"];
    if (!layout["banner"].is_null()) {
      EXPECT_TRUE(Inside(RectOf(layout["banner"]), RectOf(layout["safeArea"]), 0.5f)) << "banner " << layout["banner"];
    }
    return hiddenHud;
  };

  for (const auto& run : runs) {
    const Notch& first = run.front();
    options.screenWidth = first.size.w;
    options.screenHeight = first.size.h;
    Launch();
    const int level = GameController::LevelDatabase().IndexOfLevel("two-cars");
    GameController::SetActualLevelId(level);
    GameController::SetCurrentLevelId(level);
    sim->Step(1);  // the prefs reach the disk at the end of the frame
    Cmd({{"cmd", "relaunch"}});
    turn(first);
    Wait(1.6f);  // the opening zoom and the start panel
    EXPECT_GE(checkHidden(std::string(first.name) + " at the start"), 4) << "skip, replay, hint and undo wait for play";
    Cmd({{"cmd", "tap"}, {"x", first.size.w / 2}, {"y", first.size.h / 2}});
    Wait(1.2f);
    for (const Notch& n : run) {
      turn(n);
      CheckScreen(n.name);
      EXPECT_GE(checkHidden(std::string(n.name) + " playing"), 1) << "replay waits for a swipe";
      EXPECT_FALSE(State()["layout"]["banner"].is_null()) << "the banner shows while playing";
    }
    // The open column, turned with it: every entry on top (not under the banner or off
    // the screen), none overlapping another button a tap could reach.
    Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/SafeArea/Settings"}});
    Wait(1.2f);
    for (const Notch& n : run) {
      turn(n);
      SCOPED_TRACE(std::string(n.name) + " with the column open");
      const auto topMost = CheckButtons();
      for (const char* entry : {"Sound", "Vibration", "NoAds", "Restore", "RateUs", "Privacy"})
        EXPECT_TRUE(std::any_of(topMost.begin(), topMost.end(), [&](const auto& b) { return b.first == column + entry; }))
            << entry << " is not on top";
    }
    Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/SafeArea/Settings"}});
    Wait(1.2f);
    ASSERT_TRUE(PlaySolution());
    ASSERT_TRUE(WaitUntil([] { return GameController::WinStage() && UITouchHandler::Enabled(); }, 15.0f));
    for (const Notch& n : run) {
      turn(n);
      EXPECT_GE(checkHidden(std::string(n.name) + " in the win stage"), 4);
    }
    sim.reset();
  }
}

// The store, the chest room, the pause screen, the full-screen settings and the
// level-complete screen on every size, opened there and then turned (upright to a short
// landscape phone, on its side to a tall phone) and back, also with the insets of a
// phone's notch and home bar: the same button checks as the board's, each screen's own
// controls on show and its card clear of the banner.
TEST_F(LayoutTest, TheScreensOverTheBoardFitEverySize) {
  struct Case {
    ScreenSize size;
    std::vector<float> safe;  // [x, y, w, h], empty: the whole screen
  };
  std::vector<Case> cases;
  for (const ScreenSize size : Sizes()) cases.push_back({size, {}});
  cases.push_back({{844, 390}, {47, 21, 750, 369}});  // a notched phone on its side
  cases.push_back({{390, 844}, {0, 34, 390, 763}});   // and upright

  // Opens one screen; `controls` are paths (prefixes) that must then be listed.
  struct Screen {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> controls;
    std::function<void()> close;
    // The screen's content block, which must lie in the safe area clear of the banner.
    std::function<const engine::RectTransform*()> block = nullptr;
  };
  const auto press = [this](const char* path) {
    Cmd({{"cmd", "press"}, {"name", path}});
    sim->Step(4);
  };
  const std::vector<Screen> screens = {
      {"store", [&] { press("HudCanvas/Panel/Shop"); Wait(1.2f); },
       {"StoreCanvas/SafeArea/CloseHolder/Close", "StoreCanvas/StorePanel/Tabs/CarsTab", "StoreCanvas/StorePanel/Tabs/PlacesTab",
        "StoreCanvas/StorePanel/PagesHolder/Page1/Item_", "StoreCanvas/StorePanel/PageDots/Dot2",
        "StoreCanvas/StorePanel/NextPage", "StoreCanvas/StorePanel/UnlockRandom", "StoreCanvas/StorePanel/GetCoins"},
       [&] { press("StoreCanvas/SafeArea/CloseHolder/Close"); Wait(1.0f); }},
      {"settings",
       [&] {
         press("HudCanvas/Panel/SafeArea/Pause");
         Wait(0.6f);
         press("PauseCanvas/Panel/Card/Settings");
         Wait(0.8f);
       },
       {"SettingsCanvas/Panel/Sound", "SettingsCanvas/Panel/Vibration", "SettingsCanvas/Panel/Privacy",
        "SettingsCanvas/Panel/Close"},
       [&] {
         press("SettingsCanvas/Panel/Close");
         Wait(0.6f);
         press("PauseCanvas/Panel/Card/Resume");
         Wait(0.5f);
       }},
      // The backdrop is the screen's "tap anywhere": tapped beside the card, as its
      // middle may be the video button's.
      {"level complete", [this] { UIController::ShowLevelComplete(14); Wait(1.2f); },
       {"WinCanvas/Panel/Holder/Reward/X10Button"},
       [&] {
         Cmd({{"cmd", "tap"}, {"x", engine::Screen::width() - 4}, {"y", engine::Screen::height() / 2}});
         Wait(1.0f);
         EXPECT_FALSE(State()["winUI"]["shown"].get<bool>()) << "a tap beside the card continues";
       },
       [] { return UIController::WinUI()->holderTransform; }},
      {"pause", [&] { press("HudCanvas/Panel/SafeArea/Pause"); Wait(0.6f); },
       {"PauseCanvas/Panel/Card/Resume", "PauseCanvas/Panel/Card/Settings"},
       [&] { press("PauseCanvas/Panel/Card/Resume"); Wait(0.5f); },
       [] { return PauseUIController::instance->card; }},
      {"chest room", [this] { Korvane::UI::ChestRoomController::OpenChestRoomDev(); Wait(1.2f); },
       {"ChestRoomCanvas/Panel/SafeArea/Holder/Chests/Chest_1", "ChestRoomCanvas/Panel/SafeArea/Holder/Chests/Chest_9"},
       nullptr},
  };

  for (const Case& c : cases) {
    options.screenWidth = c.size.w;
    options.screenHeight = c.size.h;
    Launch();
    const json safe = c.safe.empty() ? json::array({0, 0, c.size.w, c.size.h}) : json(c.safe);
    Cmd({{"cmd", "screen"}, {"size", {c.size.w, c.size.h}}, {"safeArea", safe}});
    GameController::SetCoinsCount(1000);  // the unlock button is listed while it can pay
    StartPlaying();
    const ScreenSize turned = c.size.w > c.size.h ? ScreenSize{1170, 2532} : ScreenSize{844, 390};
    for (const Screen& screen : screens) {
      const std::string where = std::string(screen.name) + " at " + Name(c.size) + (c.safe.empty() ? "" : " with insets");
      screen.open();
      for (const std::string& step : {where, where + " turned to " + Name(turned), where + " turned back"}) {
        SCOPED_TRACE(step);
        if (step != where) {
          const bool back = step.back() == 'k';
          const ScreenSize size = back ? c.size : turned;
          Cmd({{"cmd", "screen"}, {"size", {size.w, size.h}}, {"safeArea", back ? safe : json::array({0, 0, size.w, size.h})}});
          Wait(0.6f);
        }
        const auto topMost = CheckButtons();
        if (screen.block) {
          const json layout = State()["layout"];
          const engine::Rect block = engine::UI::ScreenRect(screen.block());
          EXPECT_TRUE(Inside(block, RectOf(layout["safeArea"]), 0.5f)) << "the content block leaves the safe area";
          if (!layout["banner"].is_null()) {
            EXPECT_LT(Shared(block, RectOf(layout["banner"])), 1.0f) << "the content block runs under the banner";
          }
        }
        for (const std::string& control : screen.controls)
          EXPECT_TRUE(std::any_of(topMost.begin(), topMost.end(),
                                  [&](const auto& b) { return b.first.rfind(control, 0) == 0; }))
              << control << " is not on top";
      }
      if (screen.close) screen.close();
    }
    sim.reset();
  }
}

// The consent panel a fresh player meets first: its window and buttons on screen (inside
// the safe area of a notched phone) and large enough to tap on a phone turned to
// landscape and upright, and after turning.
TEST_F(LayoutTest, TheConsentPanelFitsEveryScreen) {
  engine::Files::WriteAtomic(options.dataDir + "/prefs.json", R"({"int":{},"float":{},"string":{}})");
  options.screenWidth = 844;
  options.screenHeight = 390;
  Launch();
  struct Case {
    ScreenSize size;
    engine::Rect safe;  // empty: the whole screen
  };
  for (const Case& c : {Case{{844, 390}, {}}, Case{{1170, 2532}, {}}, Case{{1366, 768}, {}}, Case{{844, 390}, {}},
                        Case{{844, 390}, {47, 21, 750, 369}}, Case{{390, 844}, {0, 34, 390, 763}}}) {
    const ScreenSize size = c.size;
    SCOPED_TRACE(Name(size) + (c.safe.width > 0.0f ? " with insets" : ""));
    const engine::Rect safe =
        c.safe.width > 0.0f ? c.safe : engine::Rect{0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h)};
    Cmd({{"cmd", "screen"}, {"size", {size.w, size.h}}, {"safeArea", {safe.x, safe.y, safe.width, safe.height}}});
    Wait(0.1f);
    const engine::GameObject* window = engine::GameObject::Find("GDPRCanvas/Panel/Window");
    ASSERT_TRUE(window != nullptr && window->activeInHierarchy());
    engine::Vector3 corners[4];
    engine::RectTransform::Of(window)->GetWorldCorners(corners);
    EXPECT_TRUE(Inside({corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y}, safe, 0.5f));
    const float minTarget = State()["layout"]["minTarget"].get<float>();
    const std::vector<json> buttons = ConsentButtons();
    for (const json& button : buttons) {
      const std::string name = button["name"];
      const engine::Rect r = RectOf(button["rect"]);
      EXPECT_TRUE(Inside(r, safe, 0.5f)) << name;
      EXPECT_GE(std::min(r.width, r.height), minTarget - 0.5f) << name;
    }
    EXPECT_EQ(buttons.size(), 3u);
  }
}

// The consent panel reopened from the settings during play, when the banner shows: the
// question covers the game without it (it drew above the window, whose last button lay
// under it on a phone on its side, where a tap opened the store instead), the window's
// buttons stay on top and at least 7 mm, and the banner comes back with the answer.
TEST_F(LayoutTest, TheConsentPanelReopenedDuringPlayTakesTheBannerAwayUntilTheAnswer) {
  options.screenWidth = 844;
  options.screenHeight = 390;
  Launch();
  StartPlaying();
  ASSERT_FALSE(State()["layout"]["banner"].is_null()) << "the banner shows in play";
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/SafeArea/Settings"}});
  Wait(1.2f);
  Cmd({{"cmd", "press"}, {"name", "HudCanvas/Panel/SafeArea/SettingsColumn/Privacy"}});
  sim->Step(4);
  for (const ScreenSize size : {ScreenSize{844, 390}, ScreenSize{390, 844}, ScreenSize{844, 390}}) {
    SCOPED_TRACE(Name(size));
    Turn(size);
    const json layout = State()["layout"];
    EXPECT_TRUE(layout["banner"].is_null()) << "no banner over the question";
    const float minTarget = layout["minTarget"].get<float>();
    const std::vector<json> buttons = ConsentButtons();
    for (const json& button : buttons) {
      const std::string name = button["name"];
      EXPECT_TRUE(button["topMost"].get<bool>()) << name;
      EXPECT_GE(RectOf(button["rect"]).height, minTarget - 0.5f) << name;
    }
    EXPECT_EQ(buttons.size(), 3u);
  }
  Cmd({{"cmd", "press"}, {"name", "GDPRCanvas/Panel/Window/NonPersonalisedButton"}});
  sim->Step(4);
  EXPECT_FALSE(State()["layout"]["banner"].is_null()) << "the banner is back after the answer";
}

}  // namespace
