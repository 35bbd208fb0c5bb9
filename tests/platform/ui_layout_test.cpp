// Rectangle geometry, canvas scaling and layout groups, as tables of cases.
#include <gtest/gtest.h>

#include "platform/grid_layout_group.h"
#include "platform/layout_element.h"
#include "platform/layout_group.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Checks where rectangles end up on screen after anchoring, canvas scaling and layout groups have
// acted. The cases build objects through the UiTest helpers, change settings, and compare the
// resulting rectangles with hand-computed ones through the tolerance helper below. Layout group
// cases go through a shared fixture that forces a canvas update before it reads positions, since
// group settings are plain fields and the children move during that update. Screen y grows
// upwards, while the group tables give tops measured downwards.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class RectLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // No reference resolution is passed, so no CanvasScaler is added and the offsets below can be
    // read directly as screen pixels.
    canvas = MakeCanvas("Canvas");
    // Occupies screen pixels x 100..500, y 50..250.
    parent = MakePanel("Parent", canvas->transform(),
                       {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {100, 50},
                        .sizeDelta = {400, 200}});
  }
  Canvas* canvas = nullptr;
  RectTransform* parent = nullptr;
};

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
  struct Case {
    const char* what;
    RectTransformDef def;
    Rect screen;
  };
  // A def's sizeDelta is added to the span between its anchors, and the pivot is the point that
  // anchoredPosition places. For the stretched case, 400 - 20 = 380 wide and 200 - 40 = 160 high,
  // centred, which leaves margins of 10 and 20 and puts the corner at (110, 70). For the top
  // strip, the upper edge is 250 - 5 = 245, so y is 245 - 30 = 215.
  const Case cases[] = {
      {"centred", {.anchoredPosition = {0, 0}, .sizeDelta = {100, 40}}, {250, 130, 100, 40}},
      {"bottom-left corner", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {10, 20}, .sizeDelta = {50, 30}},
       {110, 70, 50, 30}},
      {"top-right corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .anchoredPosition = {-10, -10}, .sizeDelta = {50, 30}},
       {440, 210, 50, 30}},
      {"stretched with margins", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -40}}, {110, 70, 380, 160}},
      {"top strip", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .anchoredPosition = {0, -5}, .sizeDelta = {0, 30}},
       {100, 215, 400, 30}},
      {"pivot top-left on the centre", {.pivot = {0, 1}, .sizeDelta = {100, 40}}, {300, 110, 100, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* child = MakePanel(c.what, parent->transform(), c.def);
    ExpectRect(ScreenRectOf(child), c.screen);
    // Placing the rectangle must not disturb the stored offset, so it is compared exactly, without
    // the tolerance used for screen positions.
    EXPECT_EQ(child->anchoredPosition(), c.def.anchoredPosition);
  }
}

TEST_F(RectLayoutTest, ParentResizeMovesAnchoredChildrenAndKeepsTheirOffsets) {
  auto* stretched = MakePanel("Stretched", parent->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}});
  auto* corner = MakePanel("Corner", parent->transform(),
                           {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .anchoredPosition = {-5, -5}, .sizeDelta = {20, 20}});
  // The parent's pivot is its bottom-left corner, so it grows right and up from (100, 50) and its
  // top-right corner moves to (700, 350). The corner child ends 5 short of that: x = 700 - 5 - 20
  // = 675 and y = 350 - 5 - 20 = 325. The stretched child grows with the parent, to 600 - 20 by
  // 300 - 20.
  parent->SetSizeDelta({600, 300});
  ExpectRect(ScreenRectOf(stretched), {110, 60, 580, 280});
  ExpectRect(ScreenRectOf(corner), {675, 325, 20, 20});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(-5, -5));
}

TEST_F(RectLayoutTest, DirectTransformWritesBecomeTheAnchoredPosition) {
  // Both the anchor and the parent's pivot are at the parent's bottom-left corner, so the local
  // position and the anchored position are the same numbers here. With other anchors they would
  // differ by the anchor's offset.
  auto* child = MakePanel("Child", parent->transform(), {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = {10, 10}});
  // A position tween writes the Transform; the rectangle reads it back and keeps it
  // through the canvas update and later resizes of the parent.
  child->transform()->SetLocalPosition({50.0f, 40.0f, 0.0f});
  EXPECT_EQ(child->anchoredPosition(), Vector2(50, 40));
  Canvas::ForceUpdateCanvases();
  parent->SetSizeDelta({800, 200});
  EXPECT_EQ(child->anchoredPosition(), Vector2(50, 40));
  // The child keeps the default centred pivot, so (50, 40) is its centre: 100 + 50 - 5 = 145 and
  // 50 + 40 - 5 = 85.
  ExpectRect(ScreenRectOf(child), {145, 85, 10, 10});
  // Re-parenting keeps the world place.
  child->transform()->SetParent(canvas->transform());
  // The update runs after the parent change so that a stale anchored position, if one were applied
  // again, would show up as a jump in the rectangle.
  Canvas::ForceUpdateCanvases();
  ExpectRect(ScreenRectOf(child), {145, 85, 10, 10});
}

TEST_F(UiTest, ScalerFactorsFollowTheScreenAndTheMatchValue) {
  struct Case {
    int width, height;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float factor;
  };
  using M = CanvasScaler::ScreenMatchMode;
  // At 2048 x 1536 the width ratio is 2048 / 1080, about 1.896, and the height ratio is 1536 /
  // 1920 = 0.8. Match 0 takes the width ratio, 1 the height ratio, and 0.5 their geometric mean.
  // Expand takes the smaller ratio and Shrink the larger. At 540 x 960 both ratios are 0.5, so the
  // match value makes no difference.
  const Case cases[] = {
      {1080, 1920, M::MatchWidthOrHeight, 0.0f, 1.0f},
      {2048, 1536, M::MatchWidthOrHeight, 0.0f, 2048.0f / 1080.0f},
      {2048, 1536, M::MatchWidthOrHeight, 1.0f, 0.8f},
      {2048, 1536, M::MatchWidthOrHeight, 0.5f, 1.2316806f},  // sqrt(2048/1080 * 0.8)
      {1080, 2340, M::MatchWidthOrHeight, 1.0f, 1.21875f},
      {540, 960, M::MatchWidthOrHeight, 0.3f, 0.5f},
      {2048, 1536, M::Expand, 0.0f, 0.8f},
      {2048, 1536, M::Shrink, 0.0f, 2048.0f / 1080.0f},
  };
  Canvas* canvas = MakeCanvas("Canvas", 0, {1080, 1920});
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " mode " << static_cast<int>(c.mode) << " match " << c.match);
    SetScreen(c.width, c.height);
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    // Factor and size are read before the forced update, so they have to follow the new screen and
    // scaler settings without waiting for a canvas pass.
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
    const Vector2 size = RectTransform::Of(canvas->gameObject())->size();
    // The canvas measures itself in scaled units: 2048 x 1536 at factor 0.8 is 2560 x 1920.
    // Multiplied by the factor it covers the whole screen again, which the last check confirms.
    EXPECT_NEAR(size.x, static_cast<float>(c.width) / c.factor, 0.05f);
    EXPECT_NEAR(size.y, static_cast<float>(c.height) / c.factor, 0.05f);
    Canvas::ForceUpdateCanvases();
    ExpectRect(ScreenRectOf(canvas), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, 0.05f);
  }
}

// Layout group fixture: a 500 x 100 group (screen 100..600 x 500..600) with three 50 x 30 children.
class LayoutGroupTest : public UiTest {
 protected:
  // Builds the canvas, the group and its children, and keeps them in the fixture's fields. Call it
  // once per test: a second call would replace the canvas and group but append three more children
  // to the same list.
  template <class Group>
  Group* MakeGroup(Vector2 size = {500, 100}) {
    canvas = MakeCanvas("Canvas");
    groupRect = MakePanel("Group", canvas->transform(),
                          {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .anchoredPosition = {100, 500}, .sizeDelta = size});
    auto* group = groupRect->gameObject()->AddComponent<Group>();
    for (int i = 0; i < 3; ++i)
      children.push_back(MakePanel("Child" + std::to_string(i), groupRect->transform(), {.sizeDelta = {50, 30}}));
    return group;
  }
  // Children's (left, top) offsets from the group's top-left corner and sizes.
  std::vector<Rect> Placed() {
    // Settings changed since the last pass reach the children only here, so reading rectangles
    // without this call could give the previous arrangement.
    Canvas::ForceUpdateCanvases();
    const Rect g = ScreenRectOf(groupRect);
    std::vector<Rect> out;
    for (RectTransform* c : children) {
      const Rect r = ScreenRectOf(c);
      // Both tops are measured up from the bottom of the screen, so the difference turns them into
      // a downward offset. In a group whose top is at 600, a child whose top is at 545 gets 55.
      out.push_back({r.x - g.x, g.yMax() - r.yMax(), r.width, r.height});
    }
    return out;
  }
  void ExpectPlaced(const std::vector<Rect>& expected) {
    const std::vector<Rect> actual = Placed();
    // ASSERT leaves this helper at once on a size mismatch, which keeps the loop from indexing
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "child " << i);
      ExpectRect(actual[i], expected[i]);
    }
  }
  Canvas* canvas = nullptr;
  RectTransform* groupRect = nullptr;
  std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, HorizontalPaddingSpacingAndAlignment) {
  struct Case {
    const char* what;
    TextAnchor alignment;
    bool expand;
    bool control;
    bool reverse;
    std::vector<Rect> placed;  // left, top, width, height
  };
  // Across the row, 500 less 30 padding and 20 spacing leaves 450, or 150 for each expanded cell.
  // Centring a 50-wide child in its cell adds 50, hence 60 for the first. Down the column, the
  // padded height is 100 - 20 = 80, so a 30-high child has 50 to spare: the middle top is 5 + 25 =
  // 30 and the lower top 5 + 50 = 55.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, false, false, {{10, 5, 50, 30}, {70, 5, 50, 30}, {130, 5, 50, 30}}},
      // Preferred total 200 in 500: the block moves by half (or all) of the 300 left over.
      {"middle center", TextAnchor::MiddleCenter, false, false, false, {{160, 30, 50, 30}, {220, 30, 50, 30}, {280, 30, 50, 30}}},
      {"lower right", TextAnchor::LowerRight, false, false, false, {{310, 55, 50, 30}, {370, 55, 50, 30}, {430, 55, 50, 30}}},
      // Expanded cells of 150: each child keeps its size inside its cell.
      {"expanded, upper left", TextAnchor::UpperLeft, true, false, false, {{10, 5, 50, 30}, {170, 5, 50, 30}, {330, 5, 50, 30}}},
      {"expanded, middle center", TextAnchor::MiddleCenter, true, false, false, {{60, 30, 50, 30}, {220, 30, 50, 30}, {380, 30, 50, 30}}},
      // Controlled sizes: cells of 150 wide and the padded 80 high.
      {"expanded and controlled", TextAnchor::UpperLeft, true, true, false, {{10, 5, 150, 80}, {170, 5, 150, 80}, {330, 5, 150, 80}}},
      {"reversed", TextAnchor::UpperLeft, false, false, true, {{130, 5, 50, 30}, {70, 5, 50, 30}, {10, 5, 50, 30}}},
  };
  auto* group = MakeGroup<HorizontalLayoutGroup>();
  group->padding = {.left = 10, .right = 20, .top = 5, .bottom = 15};
  group->spacing = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group->childAlignment = c.alignment;
    group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
    group->childControlWidth = group->childControlHeight = c.control;
    group->reverseArrangement = c.reverse;
    // The controlled case resizes the children to 150 x 80, and the group object is shared by all
    // cases. Without this reset the reversed case, which leaves sizes alone, would start from
    // those.
    for (RectTransform* child : children) child->SetSizeDelta({50, 30});
    ExpectPlaced(c.placed);
  }
}

TEST_F(LayoutGroupTest, VerticalGroupUsesPreferredSizesAndSkipsIgnoredChildren) {
  auto* group = MakeGroup<VerticalLayoutGroup>({200, 300});
  group->padding = {.left = 10, .right = 10, .top = 20, .bottom = 0};
  group->spacing = 5;
  // With both sizes controlled, the group writes 200 - 20 = 180 as the width and takes heights
  // from the LayoutElements, so the 50 x 30 the children were built with no longer counts.
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  group->childAlignment = TextAnchor::UpperCenter;
  children[0]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
  auto* flexible = children[1]->gameObject()->AddComponent<LayoutElement>();
  flexible->preferredHeight = 20;
  flexible->flexibleHeight = 1;
  children[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
  // 300 - 20 padding - 5 spacing - 60 preferred leaves 215 for the flexible child.
  const std::vector<Rect> placed = Placed();
  ExpectRect(placed[0], {10, 20, 180, 40});
  // The top is 20 padding + 40 for the first child + 5 spacing = 65, and the height is its
  // preferred 20 plus the 215 left over.
  ExpectRect(placed[1], {10, 65, 180, 235});
  ExpectRect(placed[2], {75, 135, 50, 30});  // untouched: centred in the group as built
  const LayoutSizes height = group->SizesAlong(1);
  // Top padding, first child, one spacing, second child. The ignored child adds neither its height
  // nor a second gap.
  EXPECT_FLOAT_EQ(height.preferred, 20 + 40 + 5 + 20);
  EXPECT_FLOAT_EQ(height.flexible, 1);
}

TEST_F(LayoutGroupTest, GridCellsFromEveryCornerAndAxis) {
  struct Case {
    const char* what;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    TextAnchor alignment;
    std::vector<Vector2> cells;  // (left, top) of each child
  };
  using C = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::Axis;
  using K = GridLayoutGroup::Constraint;
  // Cells 100 x 50, spacing (10, 5), padding 10: column c at 10 + 110c, row r at 10 + 55r.
  const Case cases[] = {
      {"rows from upper left", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 3, TextAnchor::UpperLeft,
       {{10, 10}, {120, 10}, {230, 10}, {10, 65}, {120, 65}}},
      {"rows from lower right", C::LowerRight, A::Horizontal, K::FixedColumnCount, 3, TextAnchor::UpperLeft,
       {{230, 65}, {120, 65}, {10, 65}, {230, 10}, {120, 10}}},
      {"columns of two rows", C::UpperLeft, A::Vertical, K::FixedRowCount, 2, TextAnchor::UpperLeft,
       {{10, 10}, {10, 65}, {120, 10}, {120, 65}, {230, 10}}},
      // 400 wide fits three columns; the 320-wide block is centred in the padded width.
      {"flexible, centred", C::UpperLeft, A::Horizontal, K::Flexible, 0, TextAnchor::UpperCenter,
       {{40, 10}, {150, 10}, {260, 10}, {40, 65}, {150, 65}}},
  };
  auto* grid = MakeGroup<GridLayoutGroup>({400, 300});
  // Five children leave the last row or column partly filled, which shows the fill order. These
  // two get no size of their own, as the grid gives each child the cell size.
  for (int i = 3; i < 5; ++i) children.push_back(MakePanel("Child" + std::to_string(i), groupRect->transform()));
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding = {10, 10, 10, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->childAlignment = c.alignment;
    const std::vector<Rect> placed = Placed();
    for (std::size_t i = 0; i < placed.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "child " << i);
      ExpectRect(placed[i], {c.cells[i].x, c.cells[i].y, 100, 50});
    }
  }
}

TEST_F(LayoutGroupTest, DisabledGroupLeavesChildrenWhereTheyAre) {
  auto* group = MakeGroup<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  // This pass runs while the group is still enabled, so the children have really been arranged
  // before it is switched off.
  const std::vector<Rect> before = Placed();
  group->SetEnabled(false);
  // An enabled group would overwrite this position in the next pass. The second child is checked
  // as well, to show that nothing else was rearranged.
  children[0]->SetAnchoredPosition({7, -9});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(children[0]->anchoredPosition(), Vector2(7, -9));
  EXPECT_EQ(Placed()[1].x, before[1].x);
}

}  // namespace
}  // namespace engine
