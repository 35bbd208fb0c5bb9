// ScreensDriver: the screens' part of the driver's state.
#include "app/sim/screens_driver.h"

#include "board/level_objects_spawner.h"
#include "board/movable_controller.h"
#include "framework/settings/game_settings_prefs.h"
#include "framework/widgets/canvas_fit.h"
#include "game/level_controller.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "screens/game_ui_controller.h"
#include "screens/settings_panel.h"
#include "screens/sound_toggle_button.h"
#include "screens/tutorial_controller.h"
#include "screens/ui_controller.h"
#include "screens/vibration_toggle_button.h"
#include "screens/win_ui_controller.h"

using nlohmann::json;

namespace {

// Builds JSON snapshots of the layout, the tutorial, the settings and the win screen from the live
// objects. Each public method starts from static accessors or an object search, and where an
// object is absent it reports null or a default, or leaves the key out. Sizes on the win panel are
// found by projecting world corners through the main camera, while the tutorial pointer's corners
// are used as pixels directly. No state is kept here between calls.
json Vec(engine::Vector2 v) { return json::array({v.x, v.y}); }

// The list index of `car` on the board, or -1.
int IndexOfCar(const MovableController* car) {
  // Compares pointers, so the answer is the car's place in the list at this moment and may change
  // when the list does.
  const auto& cars = LevelObjectsSpawner::Movables();
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i] == car) return static_cast<int>(i);
  return -1;
}

// The order is x, y, width, height: the last two are sizes, not the opposite corner.
json Box(const engine::Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }

// The screen rectangle (pixels) of a world-space rectangle seen by the main camera.
engine::Rect OnScreen(const engine::RectTransform* rect) {
  const engine::Camera* camera = CameraController::MainCamera();
  // Without a rectangle or a camera the result is a default rectangle, so callers need no test of
  // their own.
  if (rect == nullptr || camera == nullptr) return {};
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // The bounds start inside out, so the first corner replaces both.
  engine::Vector2 low(1e30f), high(-1e30f);
  for (const engine::Vector3& c : corners) {
    const engine::Vector3 p = camera->WorldToScreenPoint(c);
    // Each corner can move any edge, because a tilted or perspective view need not keep the
    // rectangle upright. Corners spanning x 10 to 110 and y 20 to 60 give {10, 20, 100, 40}.
    low = {engine::Mathf::Min(low.x, p.x), engine::Mathf::Min(low.y, p.y)};
    high = {engine::Mathf::Max(high.x, p.x), engine::Mathf::Max(high.y, p.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// How tall one em of a world-space text is on screen (pixels) at its rectangle's centre,
// or null while the text is hidden.
json EmPixels(const engine::Text* text) {
  const engine::Camera* camera = CameraController::MainCamera();
  if (text == nullptr || camera == nullptr || !text->gameObject()->activeInHierarchy()) return nullptr;
  const engine::RectTransform* rect = text->rectTransform();
  engine::Vector3 corners[4];
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite each other, so their midpoint is the centre even when the
  // rectangle is rotated.
  const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  // The whole side edge in world space. It carries the object's scale and rotation, which the
  // local height below does not.
  const engine::Vector3 up = corners[1] - corners[0];
  const float height = rect->size().y;
  // The height is a divisor in the next step, so a flat rectangle is reported as null.
  if (height <= 0.0f) return nullptr;
  // The font size as a share of the local height, applied to the world edge: size 40 in a height
  // of 100 gives 0.4 of the edge.
  const engine::Vector3 em = up * (static_cast<float>(text->fontSize()) / height);
  const engine::Vector3 a = camera->WorldToScreenPoint(centre - em * 0.5f), b = camera->WorldToScreenPoint(centre + em * 0.5f);
  // Measures the distance between both projected ends, so text that is slanted on screen still
  // gives its full em.
  return engine::Magnitude(engine::Vector2(b.x - a.x, b.y - a.y));
}

}  // namespace

json ScreensDriver::LayoutState() {
  const GameUIController* hud = UIController::GameUI();
  // The parts that may be absent are preset to null, so their keys always exist. "room" and
  // "scale" are added only when there is a HUD.
  json state = {{"safeArea", Box(engine::Screen::safeArea())},
                {"minTarget", Korvane::CanvasFit::MinTargetPixels()},
                {"free", nullptr},
                {"banner", nullptr},
                {"winPanel", nullptr}};
  if (hud != nullptr) {
    const GameUIController::Layout layout = hud->ComputeLayout();
    state["free"] = Box(layout.free);
    // A banner without area counts as no banner and stays null.
    if (layout.banner.width > 0.0f && layout.banner.height > 0.0f) state["banner"] = Box(layout.banner);
    state["room"] = layout.room == GameUIController::BoardRoom::Band ? "band" : "column";
    state["scale"] = layout.scale;
  }
  const EnvironmentController* environment = LevelController::Environment();
  const EnvironmentWinPanel* panel = environment != nullptr ? environment->EnvironmentWinPanel() : nullptr;
  // The panel is described only while its canvas is active in the hierarchy; before that
  // "winPanel" stays null.
  if (panel != nullptr && panel->winCanvas != nullptr && panel->winCanvas->activeInHierarchy()) {
    // Stays null while the button is hidden, so a hidden button is not mistaken for one of size
    // zero.
    json button = nullptr;
    if (panel->getX3Button != nullptr && panel->getX3Button->gameObject()->activeInHierarchy())
      button = Box(OnScreen(panel->getX3Button->rectTransform()));
    state["winPanel"] = {{"title", EmPixels(panel->perfectText)},
                         {"coins", EmPixels(panel->coinsText)},
                         {"rewardText", EmPixels(panel->getX3ButtonText)},
                         {"noThanks", EmPixels(panel->noThanksText)},
                         {"rewardButton", button}};
  }
  return state;
}

json ScreensDriver::TutorialState() {
  // Null when no step is current, which makes both "car" and "direction" null. A "car" of -1 is
  // different: there is a step, but its car is not on the board's list.
  const TutorialController::TutorialStep* step = TutorialController::CurrentStep();
  const TutorialInfo* tutorial = TutorialController::Tutorial();
  json state = {{"active", TutorialController::Active()},
                {"level", tutorial != nullptr ? json(tutorial->level) : json(nullptr)},
                {"step", TutorialController::CurrentStepId()},
                {"stepsCount", TutorialController::StepsCount()},
                {"car", step != nullptr ? json(IndexOfCar(TutorialController::StepCar())) : json(nullptr)},
                {"direction", step != nullptr ? json(ToString(step->direction)) : json(nullptr)}};
  const engine::Canvas* canvas = TutorialController::TutorialCanvas();
  state["canvas"] = canvas != nullptr && canvas->enabled();
  const TutorialController* controller = TutorialController::instance;
  // The "pointer" key is left out altogether when there is no controller or image.
  if (controller != nullptr && controller->pointerImage != nullptr) {
    engine::Vector3 corners[4];
    controller->pointerImage->GetWorldCorners(corners);
    const engine::Vector2 pivot = controller->pointerImage->pivot();
    // The tip in screen pixels: the pivot's point of the projected rectangle.
    const engine::Vector2 low(corners[0].x, corners[0].y), high(corners[2].x, corners[2].y);
    // The pivot is a fraction of the width and height: with low (100, 200), high (180, 280) and
    // pivot (0.25, 1) the point is (120, 280). Without a group the alpha counts as 1.
    state["pointer"] = {
        {"alpha", controller->pointerGroup != nullptr ? controller->pointerGroup->alpha() : 1.0f},
        {"screen", Vec(low + (high - low) * pivot)}};
  }
  return state;
}

json ScreensDriver::SettingsState() {
  using Korvane::GameSettingsPrefs;
  // These are the stored values. The switches' own state is added below under separate keys, so a
  // reader can compare the two.
  json state = {{"sound", GameSettingsPrefs::Get<float>("sound")},
                {"vibration", GameSettingsPrefs::Get<bool>("vibration")}};
  if (const auto* sound = engine::GameObject::FindObjectOfType<SoundToggleButton>()) state["soundSwitch"] = sound->IsActive();
  if (const auto* vibration = engine::GameObject::FindObjectOfType<VibrationToggleButton>())
    state["vibrationSwitch"] = vibration->IsActive();
  const SettingsPanel* panel = engine::GameObject::FindObjectOfType<SettingsPanel>();
  // Without a settings panel the state ends here and has no "column" key.
  if (panel == nullptr) return state;
  json entries = json::array();
  for (std::size_t i = 0; i < panel->settingsButtonsInfo.size(); ++i) {
    const SettingsPanel::SettingsButtonInfo& info = panel->settingsButtonsInfo[i];
    // Skipping leaves `i` in step with buttonPositions, so later entries still get their own slot.
    if (info.buttonTransform == nullptr) continue;
    json entry = {{"name", info.buttonTransform->gameObject()->name()},
                  {"enabled", info.isEnabled},
                  {"shown", info.buttonTransform->gameObject()->activeInHierarchy()},
                  {"anchoredPosition", Vec(info.buttonTransform->anchoredPosition())}};
    // "slot" is the position listed for the entry, next to the position it has now. The list may
    // be shorter than the buttons, hence the bounds test.
    if (i < panel->buttonPositions.size()) entry["slot"] = Vec(panel->buttonPositions[i]);
    entries.push_back(entry);
  }
  state["column"] = {{"open", panel->isActive}, {"sliding", panel->isAnimationActive}, {"entries", entries}};
  return state;
}

json ScreensDriver::WinUIState() {
  const WinUIController* screen = UIController::WinUI();
  // The whole value is null without a screen. Once a screen exists, missing texts are reported as
  // empty strings instead.
  if (screen == nullptr) return nullptr;
  return {{"shown", screen->IsShown()},
          {"canvas", screen->mainCanvas != nullptr && screen->mainCanvas->enabled()},
          {"title", screen->titleText != nullptr ? screen->titleText->text() : ""},
          {"pending", screen->RewardPending()},
          {"coins", screen->coins},
          {"coinsText", screen->coinsAmountText != nullptr ? screen->coinsAmountText->text() : ""}};
}
