// Hit order, event routing, the event system switch and pointer input.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/canvas_group.h"
#include "platform/input.h"
#include "platform/ui_camera.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// Records every UI event it receives as "Name.Event".
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  // The log is borrowed and must outlive the probe. Probes of one test share it, so it also shows
  // the order of events between objects.
  explicit Probe(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData& e) override {
    Note("Up");
    // The object under the pointer at release, which can differ from this one because the release
    // goes to the object that took the press.
    lastUpOver = e.pointerCurrentRaycast.gameObject;
  }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& e) override {
    Note("Drag");
    // Overwritten on each drag event, so it holds the last step and not the total.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
  GameObject* lastUpOver = nullptr;
  Vector2 lastDelta{0.0f, 0.0f};

 private:
  void Note(const char* what) { log_->push_back(name() + "." + what); }
  std::vector<std::string>* log_;
};

// Projects a plane at z = 10 in front of a camera at the origin: one world unit is 100
// pixels around the screen centre; the distance is z.
class FlatCamera final : public UICamera {
 public:
  // x and y are not divided by the distance, so the scale is the same at any depth: (1, 2, 10)
  // gives (640, 1160, 10).
  Vector3 WorldToScreenPoint(const Vector3& p) const override { return {540.0f + p.x * 100.0f, 960.0f + p.y * 100.0f, p.z}; }
};

using EventLog = std::vector<std::string>;

// Tests build canvases with Target, feed the pointer with Send and compare what Take returns.
class EventsTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as the event system is created in the engine it starts.
    UiTest::SetUp();
    system = MakeEventSystem();
  }
  // A full-canvas panel with a probe.
  Probe* Target(const std::string& name, Transform* parent, const RectTransformDef& def = {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}}) {
    // The probe goes on the panel's own object, next to the Image that takes the hit.
    return MakePanel(name, parent, def)->gameObject()->AddComponent<Probe>(&log);
  }
  // Hits come sorted from the top down, so the first is the one a press would reach; null means
  // nothing was hit.
  GameObject* TopAt(Vector2 p) {
    std::vector<RaycastResult> hits;
    UI::Raycast(p, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
  }
  // Queues one event and runs one frame, so its effects can be checked on return and two calls
  // never share a frame.
  void Send(PointerPhase phase, Vector2 p, int finger = 0) {
    Input::QueuePointerEvent({phase, p, PointerSource::Touch, finger});
    Frames(1);
  }
  // Swapping empties the log, so each check sees only the events since the previous Take.
  EventLog Take() {
    EventLog out;
    out.swap(log);
    return out;
  }
  EventSystem* system = nullptr;
  EventLog log;
};

TEST_F(EventsTest, HitOrderFollowsSortOrderCreationAndHierarchy) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 5);
  Canvas* sameAsLow = MakeCanvas("SameAsLow", 0);
  auto* lowPanel = Target("LowPanel", low->transform());
  auto* highPanel = Target("HighPanel", high->transform(), {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}});
  auto* laterPanel = Target("LaterPanel", sameAsLow->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}});
  // Inside High: a child above its parent, a later sibling above an earlier one.
  auto* child = Target("Child", highPanel->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 0.25f}, .sizeDelta = {0, 0}});
  // Sibling reaches up to y = 192 and Child to 480, so the point at y = 400 meets Child alone and
  // the one at y = 100 meets both.
  auto* sibling = Target("Sibling", high->transform(), {.anchorMin = {0, 0}, .anchorMax = {0.5f, 0.1f}, .sizeDelta = {0, 0}});

  struct Case {
    Vector2 point;
    const GameObject* top;
  };
  const Case cases[] = {
      {{100, 1800}, highPanel->gameObject()},  // higher sorting order wins over both
      {{900, 1800}, lowPanel->gameObject()},   // only Low covers the upper right
      {{900, 200}, laterPanel->gameObject()},  // equal order: created later is on top
      {{100, 400}, child->gameObject()},       // child over its parent
      {{100, 100}, sibling->gameObject()},     // later sibling over the child of an earlier one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(TopAt(c.point), c.top);
  }
  std::vector<RaycastResult> all;
  UI::Raycast({100, 100}, all);
  // From the top: Sibling, Child, HighPanel, LaterPanel, LowPanel. Covered objects stay in the
  // list, with the lowest canvas last.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[4].gameObject, lowPanel->gameObject());
}

// The steps build on one another: Cover is made unhittable in one way at a time and restored
// before the next, so that a hit on Behind has a single cause.
TEST_F(EventsTest, GroupsTargetsScaleAndCanvasStateDecideWhatIsHit) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 1);
  auto* behind = Target("Behind", back->transform());
  auto* cover = Target("Cover", front->transform());
  auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
  const Vector2 p{540, 960};

  EXPECT_EQ(TopAt(p), cover->gameObject());
  group->SetAlpha(0.0f);  // invisible still blocks
  EXPECT_EQ(TopAt(p), cover->gameObject());
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(TopAt(p), behind->gameObject());
  // A group that ignores its parents blocks again below it.
  auto* inner = Target("Inner", cover->transform());
  inner->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
  EXPECT_EQ(TopAt(p), inner->gameObject());
  // Inner would go on taking the hit in front of Cover, so it is put away before Cover's own
  // switches are tried.
  inner->gameObject()->SetActive(false);
  group->SetBlocksRaycasts(true);
  cover->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(TopAt(p), behind->gameObject());
  cover->GetComponent<Image>()->SetRaycastTarget(true);
  cover->transform()->SetLocalScale({0, 1, 1});  // scaled to nothing
  EXPECT_EQ(TopAt(p), behind->gameObject());
  cover->transform()->SetLocalScale({1, 1, 1});
  front->SetEnabled(false);
  EXPECT_EQ(TopAt(p), behind->gameObject());
  back->SetEnabled(false);
  EXPECT_EQ(TopAt(p), nullptr);
}

// The canvas is scaled and placed so that its projected edges are round pixel numbers, then an
// overlay is laid across it.
TEST_F(EventsTest, WorldSpaceCanvasesAreHitThroughTheirCameraAndBelowOverlays) {
  FlatCamera camera;
  UI::SetEventCamera(&camera);
  auto* world = RectTransform::Create("World", nullptr, {.sizeDelta = {200, 100}});
  world->gameObject()->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  // x = 1 puts the centre at 540 + 100 = 640 pixels, and the width of 2 world units reaches 100
  // pixels to each side.
  world->transform()->SetPosition({1.0f, 0.0f, 10.0f});
  world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});  // 200 x 100 units = 2 x 1 world units
  auto* panel = Target("Panel", world->transform());
  // The panel spans screen x 540..740, y 910..1010.
  EXPECT_EQ(TopAt({600, 960}), panel->gameObject());
  // 40 pixels left of the panel's edge at 540.
  EXPECT_EQ(TopAt({500, 960}), nullptr);
  // Even a sorting order of -100 leaves an overlay above the world-space canvas.
  Canvas* overlay = MakeCanvas("Overlay", -100);
  auto* cover = Target("Cover", overlay->transform());
  EXPECT_EQ(TopAt({600, 960}), cover->gameObject());
  const Rect r = UI::ScreenRect(RectTransform::Of(panel->gameObject()));
  EXPECT_NEAR(r.x, 540, 1e-3);
  EXPECT_NEAR(r.width, 200, 1e-3);
  // The camera is a local of this test, so it is unset before it goes out of scope. Overlays are
  // hit without one.
  UI::SetEventCamera(nullptr);
  EXPECT_EQ(TopAt({600, 100}), cover->gameObject());
}

TEST_F(EventsTest, WorldSpaceCanvasesUseTheMainCameraByDefault) {
  auto* world = RectTransform::Create("World", nullptr, {.sizeDelta = {200, 200}});
  world->gameObject()->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  world->transform()->SetPosition({0.0f, 0.0f, 10.0f});
  world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  auto* panel = Target("Panel", world->transform());
  EXPECT_EQ(TopAt({540, 960}), nullptr);  // no camera: not hit
  GameObject* eye = GameObject::Create("Camera");
  // The tag is set because the default event camera is looked up as the main camera.
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  EXPECT_EQ(TopAt({540, 960}), panel->gameObject());
  // The canvas lies straight ahead of the camera, so its centre must land on the screen centre
  // whatever the field of view.
  const Rect r = UI::ScreenRect(RectTransform::Of(panel->gameObject()));
  EXPECT_NEAR(r.center().x, 540, 0.01);
  EXPECT_NEAR(r.center().y, 960, 0.01);
  // Its buttons are listed with their projected rectangles.
  panel->gameObject()->AddComponent<Button>();
  UIButtonInfo info;
  ASSERT_TRUE(UI::FindButton("World/Panel", info));
  EXPECT_NEAR(info.screenRect.width, r.width, 0.01);
}

// A camera component as the 3D camera provides one.
struct CameraComponent : Behaviour {
  // The component does not derive from UICamera; it only offers a WorldToScreenPoint of the same
  // form, which UICameraOf forwards to.
  FlatCamera lens;
  Vector3 WorldToScreenPoint(const Vector3& p) const { return lens.WorldToScreenPoint(p); }
};

TEST_F(EventsTest, CameraAdapterReadsTheCameraUntilItIsDestroyed) {
  auto* camera = GameObject::Create("Camera")->AddComponent<CameraComponent>();
  const UICameraOf<CameraComponent> view(camera);
  EXPECT_EQ(view.WorldToScreenPoint({1, 2, 10}), Vector3(640, 1160, 10));
  Object::Destroy(camera->gameObject());
  // Destruction takes effect as the frame runs, not at the Destroy call.
  Frames(1);
  // A depth of zero or less means the point is not in front of the camera, so a view whose camera
  // is gone gives no usable point.
  EXPECT_LE(view.WorldToScreenPoint({1, 2, 10}).z, 0.0f);
}

TEST_F(EventsTest, ReleaseOverAnotherObjectGivesUpButNoClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  Target("A", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}});
  auto* b = Target("B", canvas->transform(), {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  auto* a = canvas->transform()->Find("A")->gameObject()->GetComponent<Probe>();

  Send(PointerPhase::Down, {100, 100});
  // 22 pixels from the press, over the drag threshold, yet still a click: no Move came between,
  // and a release alone starts no drag.
  Send(PointerPhase::Up, {120, 110});
  EXPECT_EQ(Take(), (EventLog{"A.Down", "A.Up", "A.Click"}));

  Send(PointerPhase::Down, {100, 100});
  Send(PointerPhase::Up, {900, 100});  // a move of 800 px in one event: no drag handler moves
  EXPECT_EQ(Take(), (EventLog{"A.Down", "A.Up"}));
  // The hit is worked out again at the release, so A receives the Up but is told that B lies under
  // the pointer.
  EXPECT_EQ(a->lastUpOver, b->gameObject());
}

TEST_F(EventsTest, DragStaysWithTheObjectThatTookThePress) {
  Canvas* canvas = MakeCanvas("Canvas");
  Target("Left", canvas->transform(), {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}});
  Target("Right", canvas->transform(), {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  auto* left = canvas->transform()->Find("Left")->gameObject()->GetComponent<Probe>();

  Send(PointerPhase::Down, {100, 100});
  Send(PointerPhase::Move, {105, 100});  // under the 10-pixel threshold: no drag yet
  EXPECT_EQ(Take(), (EventLog{"Left.Down"}));
  Send(PointerPhase::Move, {120, 100});
  Send(PointerPhase::Move, {800, 100});  // over Right now; the drag stays with Left
  // Counted from the previous event at x = 120, not from the press at 100.
  EXPECT_EQ(left->lastDelta, Vector2(680, 0));
  Send(PointerPhase::Up, {800, 100});
  // The move that passes the threshold gives both BeginDrag and the first Drag. Up comes before
  // EndDrag, and a press that became a drag gives no Click.
  EXPECT_EQ(Take(), (EventLog{"Left.BeginDrag", "Left.Drag", "Left.Drag", "Left.Up", "Left.EndDrag"}));
}

TEST_F(EventsTest, DisabledEventSystemDeliversNothingAndCancelsAPress) {
  Canvas* canvas = MakeCanvas("Canvas");
  Target("A", canvas->transform());
  system->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  Send(PointerPhase::Down, {100, 100});
  Send(PointerPhase::Up, {100, 100});
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(Input::GetMouseButtonUp(0));  // input itself still sees the pointer

  system->SetEnabled(true);
  Send(PointerPhase::Down, {100, 100});
  Send(PointerPhase::Move, {200, 100});
  // The Up and EndDrag expected below come from this call; the release sent next reaches nobody,
  // so Up is logged once.
  system->SetEnabled(false);  // mid-drag: released, no click, drag ended
  Send(PointerPhase::Up, {100, 100});
  EXPECT_EQ(Take(), (EventLog{"A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"}));
}

// The second finger goes down and up while the first is held, and must leave no trace in the
// touches or the events.
TEST_F(EventsTest, OnlyTheFirstFingerIsFollowed) {
  Canvas* canvas = MakeCanvas("Canvas");
  Target("A", canvas->transform());
  Send(PointerPhase::Down, {100, 100}, 0);
  Send(PointerPhase::Down, {300, 300}, 1);
  Send(PointerPhase::Up, {300, 300}, 1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // The first finger's press was not disturbed, so it still ends in a click.
  Send(PointerPhase::Up, {100, 100}, 0);
  EXPECT_EQ(Take(), (EventLog{"A.Down", "A.Up", "A.Click"}));
  // With the first finger up, another finger is followed.
  Send(PointerPhase::Down, {100, 100}, 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // A cancelled touch releases the pressed object but does not click it, even over the same spot.
  Send(PointerPhase::Cancel, {100, 100}, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Take(), (EventLog{"A.Down", "A.Up"}));
}

TEST_F(EventsTest, TapIsAPressOnOneFrameAndAReleaseOnTheNext) {
  // Both halves of the tap are queued here, but a frame takes only the press, so code that polls
  // once per frame sees the button held.
  Input::QueueTap({10, 20});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended touch is visible for the one frame of its release and gone on the next.
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::queuedCount(), 0);
}

TEST_F(EventsTest, ButtonsClickOnlyWhileInteractableAndTakeSubmit) {
  Canvas* canvas = MakeCanvas("Canvas");
  int clicks = 0;
  Button* button = MakeButton("Button", canvas->transform(), {.sizeDelta = {200, 100}}, &clicks);
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  // Taps the screen centre, where the button sits, and runs one frame for the press and one for
  // the release.
  const auto tap = [&] {
    Input::QueueTap({540, 960});
    Frames(2);
  };
  tap();
  EXPECT_EQ(clicks, 1);
  // Submit clicks during the call: no pointer and no frame are needed.
  EXPECT_TRUE(ExecuteEvents::Submit(button->gameObject(), system));
  EXPECT_EQ(clicks, 2);

  group->SetInteractable(false);
  tap();
  ExecuteEvents::Submit(button->gameObject(), system);
  EXPECT_EQ(clicks, 2);
  // Gives the button a frame to take on its disabled tint after the group changed.
  Frames(1);
  EXPECT_EQ(button->GetComponent<Image>()->tint(), button->colors.disabledColor);
  // Non-interactable buttons still take the pointer: nothing behind them is pressed.
  EXPECT_EQ(TopAt({540, 960}), button->gameObject());

  // The group is switched back on first, so the button's own flag is shown to block clicks by
  // itself.
  group->SetInteractable(true);
  button->interactable = false;
  tap();
  EXPECT_EQ(clicks, 2);
  button->interactable = true;
  tap();
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(ExecuteEvents::Submit(canvas->gameObject(), system));  // no handler there
}

}  // namespace
}  // namespace engine
