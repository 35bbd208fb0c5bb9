// SimState: reading the game's state for the driver.
#include "app/sim/sim_state.h"

#include "app/sim/meta_driver.h"
#include "app/sim/screens_driver.h"
#include "app/sim/services_driver.h"
#include "board/board_occupancy.h"
#include "board/coin.h"
#include "board/coins_rain.h"
#include "board/key_controller.h"
#include "board/level_objects_spawner.h"
#include "board/level_pool_handler.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "framework/pool/pool.h"
#include "framework/widgets/off_screen_slide.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/swipe_counter.h"
#include "game/undo_controller.h"
#include "level/placement.h"
#include "meta/daily_reward.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/button.h"
#include "platform/camera.h"
#include "platform/canvas.h"
#include "platform/canvas_group.h"
#include "platform/image.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "platform/text.h"
#include "platform/time.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "screens/game_ui_controller.h"
#include "screens/help_buttons.h"
#include "screens/pause_ui_controller.h"
#include "screens/ui_controller.h"
#include "screens/ui_touch_handler.h"

using nlohmann::json;

namespace {

json Vec(const engine::Vector3& v) { return json::array({v.x, v.y, v.z}); }
json Vec(const engine::Vector2& v) { return json::array({v.x, v.y}); }
json Cell(const engine::Vector2Int& v) { return json::array({v.x, v.y}); }

// The switch has no default, so a compiler that checks enum switches can point out a stage added
// without a name. A value outside the enum falls through to the empty string.
const char* StageName(MovableController::FinishSnap::FinishStage stage) {
  switch (stage) {
    case MovableController::FinishSnap::FinishStage::WAITING: return "WAITING";
    case MovableController::FinishSnap::FinishStage::MOVING_IN_PARKING: return "MOVING_IN_PARKING";
    case MovableController::FinishSnap::FinishStage::ROTATING: return "ROTATING";
    case MovableController::FinishSnap::FinishStage::FINISHING: return "FINISHING";
  }
  return "";
}

// Where a world point appears on the screen, as [x, y], or JSON null when there is no such place.
// Callers put the result straight into the reply, so a reader must expect null here.
json Screen(const engine::Vector3& world) {
  engine::Camera* camera = CameraController::MainCamera();
  if (camera == nullptr) return nullptr;
  const engine::Vector3 p = camera->WorldToScreenPoint(world);
  // p.z acts as the distance in front of the camera. At zero or below, the x and y would not be a
  // place the player can see.
  if (p.z <= 0.0f) return nullptr;
  return json::array({p.x, p.y});
}

// The level cell (column, row from the far edge) of the anchor a placed object has now.
engine::Vector2Int GridCell(const engine::Vector3& position, const engine::Vector3& offset, int angle, int depth) {
  // Takes off what placing added, the object's own offset and the correction for its angle, to get
  // back to the anchor. World z runs against the row number: with a depth of 10, an anchor at z 7
  // is row 3. Rounding absorbs small drift, so z 6.98 gives 3.02 and still row 3.
  const engine::Vector3 anchor = position - offset - PlacementCorrection(angle);
  return {engine::Mathf::RoundToInt(anchor.x), engine::Mathf::RoundToInt(static_cast<float>(depth) - anchor.z)};
}

// `depth` is the level's size.y, which GridCell needs to turn z into a row. The list holds
// whatever the spawner has now, including cars whose objects are inactive; "active" tells them
// apart.
json Cars(int depth) {
  json cars = json::array();
  const auto& list = LevelObjectsSpawner::Movables();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const MovableController* car = list[i];
    const engine::Vector3 p = car->Position();
    // "placedCell" comes from the level data, while "cell" is worked out from the resting
    // position, so the two differ once a car has moved. "position" is the live place, which during
    // movement need not match "cell". "finishStage" is null unless the car is finishing, whatever
    // stage finishSnap still holds. "screen" is taken half a unit above the position, the same
    // point CarScreenPoint uses, so the two must change together.
    cars.push_back({{"index", i},
                    {"kind", car->Data().MovableObject()->name},
                    {"placedCell", Cell(car->Data().position)},
                    {"cell", Cell(GridCell(car->RestingPosition(), car->offset, car->Data().angle, depth))},
                    {"angle", car->Data().angle},
                    {"position", Vec(p)},
                    {"euler", Vec(car->Euler())},
                    {"scale", car->transform()->localScale().x},
                    {"speed", car->speed},
                    {"direction", Vec(car->movementDirection)},
                    {"moving", car->isMoving},
                    {"backwards", car->isMovingBackwards},
                    {"bouncing", car->isCollisionMovement},
                    {"tilting", car->IsTilting()},
                    {"finishing", car->IsFinishing()},
                    {"finishStage", car->IsFinishing() ? json(StageName(car->finishSnap.stage)) : json(nullptr)},
                    {"waiting", car->IsWaitingForOtherCarToPass()},
                    {"interactable", car->IsInteractable()},
                    {"flashing", car->IsFlashing()},
                    {"active", car->gameObject()->activeInHierarchy()},
                    {"screen", Screen(p + engine::Vector3(0.0f, 0.5f, 0.0f))}});
  }
  return cars;
}

json Obstacles(int depth) {
  json obstacles = json::array();
  const auto& list = LevelObjectsSpawner::Obstacles();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ObstacleController* o = list[i];
    // Unlike a car's, this cell comes from the live position, so it follows any shift of the
    // object large enough to change the rounding.
    obstacles.push_back({{"index", i},
                         {"kind", o->Data().Obstacle()->name},
                         {"cell", Cell(GridCell(o->Position(), o->offset, o->Data().angle, depth))},
                         {"angle", o->Data().angle},
                         {"position", Vec(o->Position())},
                         {"scale", o->transform()->localScale().x},
                         {"tilting", o->IsTilting()},
                         {"blocking", BoardOccupancy::Blocks(*o)}});
  }
  return obstacles;
}

// Three separate facts: "contains" is what the level data says, "offered" is what LevelController
// decides for this level, and "active" is whether a key object is switched on in the pool now.
json Key(const Level& level) {
  json key = {{"contains", level.containsKey}, {"offered", LevelController::KeyOffered(level)}, {"active", false}};
  // "cell" is left out, not null, for a level without a key.
  if (level.containsKey) key["cell"] = Cell(level.keyPosition);
  Korvane::Core::Pool* pool = LevelPoolHandler::KeysPool();
  if (pool == nullptr) return key;
  for (const auto& ref : pool->pooledObjects) {
    engine::GameObject* object = ref.get();
    // Pool entries can be null or switched off, and both are passed over. If several are active,
    // the last one's position is reported; if none is, "position" and "screen" are missing.
    if (object == nullptr || !object->activeSelf()) continue;
    key["active"] = true;
    key["position"] = Vec(object->transform()->position());
    key["screen"] = Screen(object->transform()->position());
  }
  return key;
}

// "shown": the button is nearer its place on the screen than its hidden place off it.
json HudButton(const engine::Button* button) {
  if (button == nullptr) return nullptr;
  const engine::Vector2 at = engine::RectTransform::Of(button->gameObject())->anchoredPosition();
  const auto* slide = button->gameObject()->GetComponent<Korvane::OffScreenSlide>();
  // Shown at y 100 and hidden at y -200, a button sliding out at y -60 is 160 from the first and
  // 140 from the second, so it counts as hidden. Exactly halfway also counts as hidden, and so
  // does a button without a slide component.
  const bool shown = slide != nullptr && engine::Distance(at, slide->shownPlace) < engine::Distance(at, slide->HiddenPlace());
  return {{"shown", shown}, {"anchoredPosition", Vec(at)}};
}

// "undoEnabled" reads only whether the button is interactable, so it can be true while the button
// is off the screen; read it together with "shown" of "undo".
json Help() {
  const HelpButtons* help = HelpButtons::instance;
  if (help == nullptr) return nullptr;
  return {{"hint", HudButton(help->hintButton)},
          {"undo", HudButton(help->undoButton)},
          {"undoEnabled", help->undoButton != nullptr && help->undoButton->interactable},
          {"undoSnapshots", UndoController::SnapshotsCount()},
          {"hintPending", help->HintPending()},
          {"hintThinking", help->HintThinking()},
          {"hintArrow", help->ArrowRunning()}};
}

json Hud() {
  GameUIController* hud = UIController::GameUI();
  if (hud == nullptr) return nullptr;
  json keys = json::array();
  int lit = 0;
  for (const engine::Image* slot : hud->keys) {
    // An empty slot is left out of "keys", so a later slot's index in the reply is then lower than
    // its index in the HUD.
    if (slot == nullptr) continue;
    // A slot is lit when its colour equals activeKeyColor; no other flag is read. Code that tints
    // the slots in another way would change "keysLit".
    const bool active = slot->color() == hud->activeKeyColor;
    lit += active ? 1 : 0;
    keys.push_back({{"active", active}, {"scale", slot->transform()->localScale().x}});
  }
  // A missing text object gives an empty string, the same as one that shows nothing. "help" has
  // its own null, independent of the rest of the HUD.
  return {{"levelText", hud->levelText != nullptr ? hud->levelText->text() : ""},
          {"swipesText", hud->swipesText != nullptr ? hud->swipesText->text() : ""},
          {"keysLit", lit},
          {"keys", keys},
          {"replay", HudButton(hud->replayButton)},
          {"skip", HudButton(hud->skipButton)},
          {"shop", HudButton(hud->shopButton)},
          {"shopMarker", hud->shopRedCircle != nullptr && hud->shopRedCircle->activeSelf()},
          {"help", Help()}};
}

json Environment() {
  EnvironmentController* environment = LevelController::Environment();
  if (environment == nullptr) return nullptr;
  json result = {{"name", environment->gameObject()->name()}, {"boardSize", Cell(environment->BoardSize())}};
  // A panel the environment lacks has no entry at all, unlike a missing environment, which makes
  // the whole result null.
  if (const EnvironmentStartPanel* start = environment->EnvironmentStartPanel()) {
    // activeInHierarchy also takes the parents into account, so a canvas under a switched-off
    // parent is inactive. Alpha is given separately because an active panel can still be fully
    // transparent.
    const bool active = start->startCanvas != nullptr && start->startCanvas->activeInHierarchy();
    result["startPanel"] = {{"active", active},
                            {"alpha", start->startCanvasGroup != nullptr ? start->startCanvasGroup->alpha() : 0.0f}};
  }
  if (const EnvironmentWinPanel* win = environment->EnvironmentWinPanel()) {
    const bool active = win->winCanvas != nullptr && win->winCanvas->activeInHierarchy();
    // "rewardButton" and "noThanks" follow their own objects and those above them, so both are
    // false while the whole panel is off.
    result["winPanel"] = {
        {"active", active},
        {"alpha", win->winCanvasGroup != nullptr ? win->winCanvasGroup->alpha() : 0.0f},
        {"coinsText", win->coinsText != nullptr ? win->coinsText->text() : ""},
        {"headline", win->perfectText != nullptr ? win->perfectText->text() : ""},
        {"stars", win->StarsShown()},
        {"rewardButton", win->getX3Button != nullptr && win->getX3Button->gameObject()->activeInHierarchy()},
        {"rewardText", win->getX3ButtonText != nullptr ? win->getX3ButtonText->text() : ""},
        {"noThanks", win->noThanksText != nullptr && win->noThanksText->gameObject()->activeInHierarchy()},
        {"gatherPoint", Vec(win->CoinGatherPoint())}};
  }
  // These come from the environment and not from its win panel, so they are present even when
  // there is no "winPanel" entry.
  result["winSequence"] = environment->IsWinSequenceActive();
  result["winAmountOfCoins"] = environment->winAmountOfCoins;
  result["collectedAmount"] = environment->collectedAmount;
  result["additionalCoinsAnimation"] = environment->additionalCoinsAnimation;
  return result;
}

int CoinsInFlight() {
  Korvane::Core::Pool* pool = CoinsRain::CoinsPool();
  if (pool == nullptr) return 0;
  int flying = 0;
  // A pooled object stays in the list when not in use, so the size of the pool says nothing; being
  // active is what marks a coin as flying.
  for (const auto& ref : pool->pooledObjects)
    if (const engine::GameObject* object = ref.get(); object != nullptr && object->activeSelf()) ++flying;
  return flying;
}

// The names of the open screens in the order the hub lists them; an empty array when none is open.
json Screens() {
  json open = json::array();
  for (const UIController::ScreenEntry& screen : UIController::Screens())
    if (screen.isOpen()) open.push_back(screen.name);
  return open;
}

// What is audible now: every playing source with its clip and effective volume (source
// volume, mute, mixer group, listener).
json Audio() {
  json playing = json::array();
  int audible = 0;
  if (engine::AudioSystem* system = engine::AudioSystem::Get()) {
    for (const engine::AudioSource* source : system->sources()) {
      if (!source->isPlaying()) continue;
      // The factors multiply: a source at 0.5, the listener at 0.8 and a mixer group at 0.5 give
      // 0.2. A muted source is still listed, with volume 0, but does not add to "audible".
      float volume = source->mute() ? 0.0f : source->volume() * engine::AudioListener::volume();
      if (const engine::AudioMixerGroup* group = source->outputAudioMixerGroup()) volume *= group->volume;
      audible += volume > 0.0f ? 1 : 0;
      playing.push_back({{"clip", source->clip() ? json(source->clip()->name()) : json(nullptr)}, {"volume", volume}});
    }
  }
  // While the listener is held nothing sounds, whatever the sources say.
  return {{"playing", playing}, {"audible", engine::AudioListener::pause() ? 0 : audible},
          {"paused", engine::AudioListener::pause()}};
}

json Camera() {
  engine::Camera* camera = CameraController::MainCamera();
  if (camera == nullptr) return nullptr;
  // The pose and "hfov" come from CameraController, while "fieldOfView" is read from the camera
  // itself, so the reply can show whether the two agree.
  return {{"position", Vec(CameraController::Position())},
          {"euler", Vec(CameraController::Euler())},
          {"fieldOfView", camera->fieldOfView()},
          {"hfov", CameraController::Hfov()}};
}

}  // namespace

// Finds where on the screen a car is, for a caller that names it by index. On false, x and y are
// left as they were. With three cars, 0 to 2 are accepted, and the range is checked before GetCar
// is asked.
bool SimState::CarScreenPoint(int index, float& x, float& y) {
  if (index < 0 || index >= LevelObjectsSpawner::MovablesCount()) return false;
  const MovableController* car = LevelObjectsSpawner::GetCar(index);
  engine::Camera* camera = CameraController::MainCamera();
  // An inactive car is refused here, whereas Cars still lists it and works out its screen point.
  if (camera == nullptr || !car->gameObject()->activeInHierarchy()) return false;
  const engine::Vector3 p = camera->WorldToScreenPoint(car->Position() + engine::Vector3(0.0f, 0.5f, 0.0f));
  if (p.z <= 0.0f) return false;
  x = p.x;
  y = p.y;
  return true;
}

// Collects the whole state as one JSON object, read afresh at each call. Every top-level key is
// set on every path, with null or an empty value where its subject is absent, so a reader can look
// one up without testing for it first. Keep that when adding a key.
json SimState::Build() {
  json state = {{"frame", engine::Time::frameCount()},
                {"time", engine::Time::time()},
                {"screenSize", json::array({engine::Screen::width(), engine::Screen::height()})},
                {"startStage", GameController::StartStage()},
                {"winStage", GameController::WinStage()},
                {"currentLevelId", GameController::CurrentLevelId()},
                {"actualLevelId", GameController::ActualLevelId()},
                {"levelsCount", GameController::LevelDatabase().LevelsCount()},
                {"coins", GameController::CoinsCount()},
                {"keys", GameController::KeysCount()},
                {"lastKeyPickupLevelId", LevelController::LastKypPickupLevelId()},
                {"carsSkinId", GameController::CarsSkinId()},
                {"environmentSkinId", GameController::EnvironmentSkinId()},
                {"noAds", GameController::NoAds()},
                {"turnsAfterRewardVideo", GameController::TurnsAfterRewardVideo()},
                {"touchEnabled", UITouchHandler::Enabled()},
                {"canReplay", UITouchHandler::CanReplay()},
                {"replaying", LevelController::IsReplaying()},
                {"coinsInFlight", CoinsInFlight()},
                {"invariants", BoardOccupancy::CheckInvariants()}};
  if (const Level* level = LevelController::CurrentLevel()) {
    // size.y goes to Cars and Obstacles as the depth that rows are counted from. "best" is null
    // unless it is above 0, so a reader never takes 0 for a record.
    state["level"] = {{"name", level->name},
                      {"size", Cell(level->size)},
                      {"carsCount", level->MovableObjectsCount()},
                      {"cars", Cars(level->size.y)},
                      {"obstacles", Obstacles(level->size.y)},
                      {"key", Key(*level)},
                      {"swipes", SwipeCounter::Swipes()},
                      {"par", SwipeCounter::Par()},
                      {"stars", SwipeCounter::Stars()},
                      {"best", SwipeCounter::Best() > 0 ? json(SwipeCounter::Best()) : json(nullptr)}};
  } else {
    // Set on purpose: without it the key would be missing between levels instead of null.
    state["level"] = nullptr;
  }
  state["screens"] = Screens();
  state["hud"] = Hud();
  state["camera"] = Camera();
  state["environment"] = Environment();
  state["tutorial"] = ScreensDriver::TutorialState();
  state["settings"] = ScreensDriver::SettingsState();
  state["winUI"] = ScreensDriver::WinUIState();
  state["layout"] = ScreensDriver::LayoutState();
  // The pause screen, the frozen flag and the time scale are reported side by side, each from its
  // own source, so a mismatch between them shows in the reply.
  state["pause"] = {{"shown", PauseUIController::IsShown()},
                    {"frozen", PauseUIController::Frozen()},
                    {"timeScale", engine::Time::timeScale()}};
  state["audio"] = Audio();
  state["dailyReward"] = Korvane::DailyReward::DriverState();
  state["ads"] = ServicesDriver::AdsState();
  state["purchases"] = ServicesDriver::PurchasesState();
  state["store"] = MetaDriver::StoreState();
  state["chestRoom"] = MetaDriver::ChestRoomState();
  // The preferences arrive as JSON text and are parsed so that they nest as values, not as one
  // quoted string. The last argument turns exceptions off: text that does not parse gives a
  // discarded value and does not throw out of Build.
  state["prefs"] = json::parse(engine::Prefs::ToJson(), nullptr, false);
  return state;
}
