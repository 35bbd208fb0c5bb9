// ClickZone's open, click and close notifications; CameraCorners from a camera.
#include <gtest/gtest.h>

#include "framework/widgets/camera_corners.h"
#include "framework/widgets/click_zone.h"
#include "platform/camera.h"
#include "widget_fixture.h"

namespace Korvane {
namespace {

using testing::WidgetTest;

class ClickZoneTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The image is centred at (540, 960) with size 1080 by 1920, so it spans 0 to 1080 across and
    // 0 to 1920 up. A press at (100, 100) therefore lands on it.
    engine::Image* image = MakeImage("Zone", {540, 960}, {1080, 1920});
    zone = image->gameObject()->AddComponent<ClickZone>();
    // The callback is registered through a static call and holds this fixture, so each test has to
    // register its own.
    ClickZone::SetOnZoneClick([this](bool opened) { calls.push_back(opened); });
  }
  ClickZone* zone = nullptr;
  std::vector<bool> calls;
};

TEST_F(ClickZoneTest, OpensClosesAndNotifies) {
  EXPECT_EQ(ClickZone::instance, zone);
  EXPECT_FALSE(zone->gameObject()->activeSelf());  // hidden on creation
  ClickZone::Open();
  EXPECT_TRUE(zone->gameObject()->activeSelf());
  EXPECT_TRUE(zone->isOpened);
  ClickZone::Open();  // already open: only tells false
  EXPECT_TRUE(zone->isOpened);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));

  // A press and release on the zone closes it and reports false, the third entry. Closing it again
  // adds no entry, unlike opening it twice.
  Down({100, 100});
  Up({100, 100});
  EXPECT_FALSE(zone->gameObject()->activeSelf());
  EXPECT_FALSE(zone->isOpened);
  ClickZone::Close();  // closed already: nothing
  EXPECT_EQ(calls, (std::vector<bool>{true, false, false}));

  ClickZone::Open();
  ClickZone::Close();
  EXPECT_EQ(calls, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(ClickZoneTest, DestroyedZoneLeavesNoInstance) {
  engine::Object::Destroy(zone->gameObject());
  Frames(1);
  EXPECT_EQ(ClickZone::instance, nullptr);
  // With the instance cleared by the destruction, Open has no zone to show and logs a message
  // instead.
  ClickZone::Open();
  EXPECT_TRUE(engine::Log::Contains("[ClickZone]: Open without a click zone in the scene"));
}

// An orthographic camera 10 units high centred on (2, 3), as wide as the screen's aspect.
struct OrthographicCamera {
  engine::Vector3 ScreenToWorldPoint(const engine::Vector3& p) const {
    const float unitsPerPixel = 10.0f / static_cast<float>(engine::Screen::height());
    return {2.0f + (p.x - engine::Screen::width() * 0.5f) * unitsPerPixel,
            3.0f + (p.y - engine::Screen::height() * 0.5f) * unitsPerPixel, p.z};
  }
};

TEST_F(WidgetTest, CameraCornersAreTheScreenEdgesInTheWorld) {
  // At 2000 pixels high, one pixel is 10 / 2000 = 0.005 units. The left edge is 2 - 500 * 0.005 =
  // -0.5 and the bottom edge 3 - 1000 * 0.005 = -2; the right and top edges mirror them about the
  // centre at 4.5 and 8.
  engine::Screen::SetSize(1000, 2000);
  const CameraCorners corners{OrthographicCamera{}};
  EXPECT_FLOAT_EQ(corners.Left(), -0.5f);
  EXPECT_FLOAT_EQ(corners.Right(), 4.5f);
  EXPECT_FLOAT_EQ(corners.Bottom(), -2.0f);
  EXPECT_FLOAT_EQ(corners.Top(), 8.0f);
  EXPECT_FLOAT_EQ(corners.Width(), 5.0f);
  EXPECT_FLOAT_EQ(corners.Height(), 10.0f);
}

TEST_F(WidgetTest, CameraCornersThroughTheEngineCameraAtADepth) {
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  // Half of 90 degrees is 45, whose tangent is 1, so at depth 10 the view reaches 10 units up and
  // down. Its width is the height of 20 times the screen's aspect, 20 * 1080 / 1920 = 11.25.
  camera->SetFieldOfView(90.0f);  // half-height = depth
  const CameraCorners corners(*camera, 10.0f);
  EXPECT_NEAR(corners.Top(), 10.0f, 1e-3f);
  EXPECT_NEAR(corners.Bottom(), -10.0f, 1e-3f);
  EXPECT_NEAR(corners.Width(), 20.0f * 1080.0f / 1920.0f, 1e-3f);
  // At depth 0 the rays through all screen corners still meet in one point, so the width shrinks
  // to 0.
  const CameraCorners flat(*camera);  // depth 0: the camera's own point
  EXPECT_NEAR(flat.Width(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace Korvane
