// Camera: screen and viewport conversions, the matrices a GL backend uses, and the
// visibility of renderers at the edges of the frustum.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/detail/render_world.h"
#include "platform/engine_fixture.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"

namespace engine {
namespace {

using testing::EngineTest;

// Fixture for a portrait screen of 1080 by 1920. Its helpers place a tagged camera and cubes of a
// chosen size, and tests that ask about visibility then run a frame.
class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set after the base set-up so that this size holds. The pixel values in the tests rest on it:
    // the centre is (540, 960) and the top edge is y 1920.
    Screen::SetSize(1080, 1920);
  }

  // The tag is what lets Camera::main() find this camera. Angles are in degrees, and the clip
  // planes keep their defaults unless a test sets them.
  Camera* MakeCamera(const Vector3& position, const Vector3& euler, float fov = 50.0f) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPositionAndRotation(position, Euler(euler));
    auto* camera = go->AddComponent<Camera>();
    camera->SetFieldOfView(fov);
    return camera;
  }

  // The mesh is a unit box, so the scale is the cube's edge length in world units: size 0.2
  // reaches 0.1 to each side of position.
  MeshRenderer* Cube(const Vector3& position, float size, int layer = 0) {
    // Made on the first call and shared by the cubes of one test. gtest builds a new fixture
    // object for each test, so the handle starts unset every time.
    if (!cube_) cube_ = Meshes::Add(MeshBuilder::Box(Vector3(1.0f)));
    GameObject* go = GameObject::Create("cube");
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(Vector3(size));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetMesh(cube_);
    return renderer;
  }

  MeshHandle cube_;
};

// A failure is reported at these lines and not at the caller's, so a caller that loops needs a
// SCOPED_TRACE to tell which point failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ScreenPointsRaysAndWorldPointsRoundTrip) {
  // The play view: above the near edge of the board, pitched down, turned by -15.
  Camera* camera = MakeCamera({3.0f, 14.0f, -7.0f}, {58.0f, -15.0f, 0.0f});
  const Vector3 points[] = {{0, 0, 0}, {6, 0, 8}, {3, 0, 4}, {-1, 2, 10}, {7.5f, 0.5f, -1}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
    // The z of a screen point is its depth along the camera's forward, and that is what lets the
    // conversion back recover one point and not a whole ray.
    const Vector3 screen = camera->WorldToScreenPoint(p);
    ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f);
    ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f);
    // The ray through the point's screen position passes through the point, from the near plane.
    const Ray ray = camera->ScreenPointToRay(screen);
    // Projects the point onto the ray. GetPoint(along) is then the spot on the ray nearest to p,
    // and it coincides with p only if the ray passes through it. This needs a direction of unit
    // length, checked below.
    const float along = Dot(p - ray.origin, ray.direction);
    EXPECT_LT(Distance(ray.GetPoint(along), p), 1e-3f);
    // Measured along forward and not along the ray: the near plane is flat, so a slanted ray
    // starts farther from the eye than the near distance.
    EXPECT_NEAR(Dot(ray.origin - camera->transform()->position(), camera->transform()->forward()),
                camera->nearClipPlane(), 1e-4f);
    EXPECT_NEAR(Magnitude(ray.direction), 1.0f, 1e-6f);
  }
  // Screen pixels start at the bottom left: up and right on screen are the camera's up and right.
  const Vector3 centre = camera->ScreenPointToRay(Vector2(540.0f, 960.0f)).direction;
  EXPECT_LT(Distance(centre, camera->transform()->forward()), 1e-5f);
  const Vector3 ahead = camera->transform()->position() + camera->transform()->forward() * 10.0f;
  const Vector3 above = camera->WorldToScreenPoint(ahead + camera->transform()->up());
  const Vector3 right = camera->WorldToScreenPoint(ahead + camera->transform()->right());
  EXPECT_GT(above.y, 960.0f);
  EXPECT_NEAR(above.x, 540.0f, 1e-2f);
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead).z, 10.0f, 1e-4f);
  // The screen's corners in the view: the vertical field of view spans the height.
  const Ray top = camera->ScreenPointToRay(Vector2(540.0f, 1920.0f));
  // Half of the 50 degree vertical field of view lies above the axis.
  EXPECT_NEAR(Angle(top.direction, camera->transform()->forward()), 25.0f, 1e-3f);
}

TEST_F(CameraTest, ATouchRayThroughACarsScreenPointHitsItsCollider) {
  Camera* camera = MakeCamera({3.0f, 14.0f, -7.0f}, {58.0f, -15.0f, 0.0f});
  GameObject* car = GameObject::Create("car");
  car->SetLayer(8);
  // The turn by 90 degrees lays the collider's 2 unit length along world x.
  car->transform()->SetPositionAndRotation({4.5f, 0.5f, 6.0f}, Euler(0.0f, 90.0f, 0.0f));
  car->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 2.0f});
  const Vector3 screen = camera->WorldToScreenPoint(car->transform()->position());
  RaycastHit hit;
  // No frame runs between placing the car and casting, so the query has to see the pose just set.
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(screen), hit, 200.0f, LayerMask::Of(8)));
  EXPECT_EQ(hit.collider->gameObject(), car);
  // The car is about 17.9 units deep, where the view is 2 * 17.9 * tan(25) = 16.7 units high, or
  // some 115 pixels a unit. 300 pixels are thus about 2.6 units, well past the car's half length
  // of 1.
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(screen + Vector3(300.0f, 0.0f, 0.0f)), hit, 200.0f,
                                LayerMask::Of(8)));
}

TEST_F(CameraTest, MatricesProjectAsTheViewportConversionDoes) {
  Camera* camera = MakeCamera({-2.0f, 9.0f, -5.0f}, {40.0f, 20.0f, 5.0f}, 45.0f);
  camera->SetNearClipPlane(0.5f);
  camera->SetFarClipPlane(80.0f);
  // The factors apply from right to left: world to eye space first, then eye to clip space.
  const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
  for (const Vector3& p : {Vector3(0, 0, 0), Vector3(4, 1, 6), Vector3(-3, 0, 12)}) {
    const Vector4 clip = viewProjection * Vector4(p, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 inside the view; (n + 1) * 0.5 maps them to the
    // viewport's 0 to 1, so 0 becomes 0.5.
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 viewport = camera->WorldToViewportPoint(p);
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-3f);  // eye depth
  }
  // Eye space looks down -z; clip depth runs -1 at the near plane to 1 at the far plane.
  const Vector3 forward = camera->transform()->forward();
  const Vector3 eye = camera->transform()->position();
  EXPECT_LT(Distance(MultiplyVector(camera->worldToCameraMatrix(), forward), Vector3(0, 0, -1)), 1e-5f);
  EXPECT_NEAR(MultiplyPoint(viewProjection, eye + forward * 0.5f).z, -1.0f, 1e-4f);
  EXPECT_NEAR(MultiplyPoint(viewProjection, eye + forward * 80.0f).z, 1.0f, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  Camera* camera = MakeCamera({0, 10, 0}, {90, 0, 0});
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  Screen::SetSize(1920, 1080);  // the phone turned
  // No frame has run since the resize, so the aspect has to be worked out from the current screen
  // size when asked.
  EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
  EXPECT_EQ(camera->pixelWidth(), 1920);
  camera->SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
  Screen::SetSize(1080, 1920);
}

TEST_F(CameraTest, RenderersAreVisibleExactlyWhileTheyReachIntoTheFrustum) {
  // Looking along +z with a square 60 degree view: at distance 10 the edges are
  // 10 * tan(30) = 5.7735 off the axis; near 0.3, far 100.
  Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 60.0f);
  // With a square view the horizontal half angle equals the vertical one, so the same edge
  // distance serves all four sides.
  camera->SetAspect(1.0f);
  camera->SetFarClipPlane(100.0f);
  const float edge = 10.0f * Mathf::Tan(30.0f * Mathf::Deg2Rad);
  struct Row {
    const char* what;
    Vector3 position;  // of a cube of size 0.2
    bool visible;
  };
  // The cubes reach 0.1 each way. At edge + 0.05 the inner side is 0.05 within the view. At edge +
  // 0.2 it is 0.1 outside, still beyond the edge at the cube's far face, which is only 0.058
  // wider. Along the axis, a centre at 0.25 spans 0.15 to 0.35 and crosses the near plane at 0.3,
  // while 0.1 ends at 0.2.
  const Row rows[] = {
      {"centre", {0, 0, 10}, true},
      {"across the right edge", {edge + 0.05f, 0, 10}, true},
      {"beyond the right edge", {edge + 0.2f, 0, 10}, false},
      {"across the left edge", {-edge - 0.05f, 0, 10}, true},
      {"beyond the left edge", {-edge - 0.2f, 0, 10}, false},
      {"across the top edge", {0, edge + 0.05f, 10}, true},
      {"beyond the top edge", {0, edge + 0.2f, 10}, false},
      {"beyond the bottom edge", {0, -edge - 0.2f, 10}, false},
      {"across the far plane", {0, 0, 100.05f}, true},
      {"beyond the far plane", {0, 0, 100.2f}, false},
      {"across the near plane", {0, 0, 0.25f}, true},
      {"before the near plane", {0, 0, 0.1f}, false},
      {"behind the camera", {0, 0, -5}, false},
  };
  std::vector<MeshRenderer*> renderers;
  // One renderer per row in the same order, so index i serves both lists; the centre cube, at 0,
  // is used again after the loop.
  for (const Row& row : rows) renderers.push_back(Cube(row.position, 0.2f));
  EXPECT_FALSE(renderers[0]->isVisible());  // nothing rendered yet
  Frames(1);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].what);
    EXPECT_EQ(renderers[i]->isVisible(), rows[i].visible);
  }

  // A car driving off screen stops being visible at the next frame.
  MeshRenderer* car = renderers[0];
  car->transform()->SetPosition({edge + 1.0f, 0, 10});
  // Visibility is the result of the last frame, so moving the object does not change it yet.
  EXPECT_TRUE(car->isVisible());
  Frames(1);
  EXPECT_FALSE(car->isVisible());
  // Back in the middle of the view, so that being disabled is the only reason left for it to be
  // invisible.
  car->transform()->SetPosition({0, 0, 10});
  car->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(car->isVisible());
}

TEST_F(CameraTest, VisibilityHonoursCullingMasksOfEveryEnabledCamera) {
  Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
  main->SetCullingMask(~LayerMask::Of(5));
  MeshRenderer* ui = Cube({0, 0, 10}, 1.0f, 5);
  // Both cubes stand in the same place, so only their layers can make the results differ.
  MeshRenderer* board = Cube({0, 0, 10}, 1.0f, 0);
  Frames(1);
  EXPECT_FALSE(ui->isVisible());
  EXPECT_TRUE(board->isVisible());

  GameObject* second = GameObject::Create("overlay camera");
  // The overlay keeps the default pose, at the origin looking along +z, and so looks at the same
  // two cubes.
  auto* overlay = second->AddComponent<Camera>();
  overlay->SetCullingMask(LayerMask::Of(5));
  // The higher depth puts the overlay after the main camera in allCameras().
  overlay->SetDepth(1.0f);
  Frames(1);
  // One enabled camera that sees the layer is enough, although the main camera still masks it out.
  EXPECT_TRUE(ui->isVisible());
  ASSERT_EQ(Camera::allCameras().size(), 2u);
  EXPECT_EQ(Camera::allCameras()[1], overlay);
  EXPECT_EQ(Camera::main(), main);  // the tagged one

  main->SetEnabled(false);
  Frames(1);
  // The overlay is still enabled but draws layer 5 alone, so no camera is left for the board.
  // Being untagged, it does not become the main camera either.
  EXPECT_FALSE(board->isVisible());
  EXPECT_EQ(Camera::main(), nullptr);
}

// What a window backend is handed: items with their matrices, and per camera the
// items it sees, after visibility is known.
TEST_F(CameraTest, TheBackendDrawsTheVisibleItemsOfEachCamera) {
  struct Backend : RenderBackend {
    void DrawFrame(const RenderWorld& world) override {
      ++frames;
      // Cleared on every call, so after two frames the list holds the last frame's items and not
      // both.
      visible.clear();
      // The argument picks the first camera; the values are indices into world.items().
      for (int index : world.VisibleItems(0)) {
        const RenderWorld::Item& item = world.items()[static_cast<std::size_t>(index)];
        EXPECT_TRUE(item.renderer->isVisible());
        // Column 3 of the matrix is the translation, so its z tells which cube was handed over.
        visible.push_back(item.localToWorld[3].z);
      }
    }
    int frames = 0;
    std::vector<float> visible;
  } backend;
  RenderWorld::Current().SetBackend(&backend);
  MakeCamera({0, 0, 0}, {0, 0, 0});
  Cube({0, 0, 10}, 1.0f);
  Cube({0, 0, -10}, 1.0f);
  Cube({1, 0, 20}, 2.0f);
  Frames(2);
  EXPECT_EQ(backend.frames, 2);
  // The cube at z -10 is behind the camera and is not handed over.
  EXPECT_EQ(backend.visible, (std::vector<float>{10.0f, 20.0f}));
  // The backend is a local that the render world knows by pointer, so it has to be taken out
  // before the test returns.
  RenderWorld::Current().SetBackend(nullptr);
}

}  // namespace
}  // namespace engine
