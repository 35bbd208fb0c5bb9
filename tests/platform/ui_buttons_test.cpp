// A screen laid out for phone, tablet and notched screens; its buttons found, listed and
// pressed through the event system, as the headless driver does.
#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/input.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Each test calls Build first, then works through the canvas, safe area and button pointers it
// fills in.
class ButtonsTest : public UiTest {
 protected:
  // A HUD: a reference 1080 x 1920 canvas that matches height on screens wider than
  // the reference aspect, a panel fitted to the safe area, a shop button in its top
  // right corner and a play button in the middle of the screen.
  void Build() {
    canvas = MakeCanvas("Hud", 0, {1080, 1920});
    safeArea = MakePanel("SafeArea", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}, false);
    // Anchors and pivot are all the top right corner, so the position is the offset of the
    // button's own corner: 50 units left of and 80 below the safe area's corner.
    shop = MakeButton("Shop", safeArea->transform(),
                      {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .anchoredPosition = {-50, -80}, .sizeDelta = {200, 200}},
                      &shopClicks);
    play = MakeButton("Play", canvas->transform(), {.sizeDelta = {400, 150}}, &playClicks);
    MakeEventSystem();
  }

  // Sets the screen, then adjusts the HUD to it by hand: 1 matches height, 0 matches width. The
  // tablet's 2048 / 1536 = 1.33 is above 0.5625, so it matches height and scales by 1536 / 1920 =
  // 0.8; the notched phone's 0.46 is below, so it matches width and scales by 1080 / 1080 = 1.
  void FitScreen(int width, int height, Rect safe) {
    Screen::SetSize(width, height);
    Screen::SetSafeArea(safe);
    const bool wider = static_cast<float>(width) / static_cast<float>(height) > 1080.0f / 1920.0f;
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = wider ? 1.0f : 0.0f;
    const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Anchors are fractions of the parent, so the safe pixels are divided by the screen size: on
    // the notched phone the vertical anchors are 60 / 2340 and 2210 / 2340.
    safeArea->SetAnchors({safe.x / screen.x, safe.y / screen.y}, {safe.xMax() / screen.x, safe.yMax() / screen.y});
  }

  Canvas* canvas = nullptr;
  RectTransform* safeArea = nullptr;
  Button* shop = nullptr;
  Button* play = nullptr;
  // The buttons are given the addresses of these counters, which add up over a whole test.
  int shopClicks = 0;
  int playClicks = 0;
};

TEST_F(ButtonsTest, LaidOutForEachScreenFoundAndPressedOnce) {
  Build();
  struct Case {
    const char* what;
    int width, height;
    Rect safe;
    // Screen pixels per canvas unit that the scaler should arrive at.
    float factor;
  };
  const Case cases[] = {
      {"phone", 1080, 1920, {0, 0, 1080, 1920}, 1.0f},
      {"tablet", 2048, 1536, {0, 0, 2048, 1536}, 0.8f},
      {"notched phone", 1080, 2340, {0, 60, 1080, 2150}, 1.0f},
  };
  // One HUD is refitted for all cases and its counters are not reset, so the expected count grows
  // by one per case.
  int presses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FitScreen(c.width, c.height, c.safe);
    UIButtonInfo info;
    ASSERT_TRUE(UI::FindButton("Hud/SafeArea/Shop", info));
    const float f = c.factor;
    // Offsets scale with the canvas but the safe area is already in pixels: on the tablet the
    // right edge is 2048 - 50 * 0.8 = 2008.
    EXPECT_NEAR(info.screenRect.xMax(), c.safe.xMax() - 50 * f, 0.01f);
    EXPECT_NEAR(info.screenRect.yMax(), c.safe.yMax() - 80 * f, 0.01f);
    EXPECT_NEAR(info.screenRect.width, 200 * f, 0.01f);
    EXPECT_NEAR(info.screenRect.height, 200 * f, 0.01f);
    EXPECT_TRUE(info.topMost);
    ASSERT_TRUE(UI::FindButton("Hud/Play", info));
    EXPECT_NEAR(info.screenRect.center().x, static_cast<float>(c.width) / 2, 0.01f);
    EXPECT_NEAR(info.screenRect.center().y, static_cast<float>(c.height) / 2, 0.01f);
    EXPECT_NEAR(info.screenRect.width, 400 * f, 0.01f);

    ASSERT_TRUE(UI::PressButton("Hud/SafeArea/Shop"));
    // The press and the release are handled on separate frames, so the click needs two.
    Frames(2);
    ++presses;
    EXPECT_EQ(shopClicks, presses);
    EXPECT_EQ(playClicks, 0);
  }
  ASSERT_TRUE(UI::PressButton("Hud/Play"));
  // One frame more than a click needs, so a repeated click would be counted too.
  Frames(3);
  EXPECT_EQ(playClicks, 1);
}

TEST_F(ButtonsTest, ListHoldsOnlyVisibleInteractableControlsOnScreen) {
  Build();
  // Lists afresh on each call, so the same lambda serves before and after every change.
  const auto names = [] {
    std::vector<UIButtonInfo> list;
    UI::ListButtons(list);
    std::vector<std::string> out;
    for (const auto& info : list) out.push_back(info.name);
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(), (Names{"Hud/SafeArea/Shop", "Hud/Play"}));

  // A modal canvas over the play button: still listed, but no longer the top-most.
  Canvas* modal = MakeCanvas("Modal", 10);
  MakePanel("Shade", modal->transform(), {.sizeDelta = {600, 600}});
  std::vector<UIButtonInfo> list;
  UI::ListButtons(list);
  ASSERT_EQ(list.size(), 2u);
  // Entry 1 is Hud/Play, as the order checked above shows; it lies under the shade.
  EXPECT_FALSE(list[1].topMost);
  // Taken away so that in the cases below a refused press has one cause only.
  modal->SetEnabled(false);

  struct Case {
    const char* what;
    // Restore must undo hide exactly, because the cases run one after another on the same HUD.
    std::function<void()> hide, restore;
  };
  // The group sits on the play button's own object, so its switches leave the shop button alone.
  auto* group = play->gameObject()->AddComponent<CanvasGroup>();
  const Case cases[] = {
      {"own flag", [&] { play->interactable = false; }, [&] { play->interactable = true; }},
      {"group not interactable", [&] { group->SetInteractable(false); }, [&] { group->SetInteractable(true); }},
      {"group transparent", [&] { group->SetAlpha(0); }, [&] { group->SetAlpha(1); }},
      {"graphic transparent", [&] { play->GetComponent<Image>()->SetColor(Color::Clear()); }, [&] { play->GetComponent<Image>()->SetColor(Color::White()); }},
      {"slid off screen", [&] { RectTransform::Of(play->gameObject())->SetAnchoredPosition({2000, 0}); },
       [&] { RectTransform::Of(play->gameObject())->SetAnchoredPosition({0, 0}); }},
      {"object inactive", [&] { play->gameObject()->SetActive(false); }, [&] { play->gameObject()->SetActive(true); }},
      {"component disabled", [&] { play->SetEnabled(false); }, [&] { play->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide();
    EXPECT_EQ(names(), (Names{"Hud/SafeArea/Shop"}));
    EXPECT_FALSE(UI::PressButton("Hud/Play"));
    // A refused press must queue nothing, or a later frame would deliver a stray tap.
    EXPECT_EQ(Input::queuedCount(), 0);
    c.restore();
    EXPECT_EQ(names(), (Names{"Hud/SafeArea/Shop", "Hud/Play"}));
  }
  canvas->SetEnabled(false);
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace engine
