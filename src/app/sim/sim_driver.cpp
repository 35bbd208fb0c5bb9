// SimDriver: commands, the frame loop and relaunches.
#include "app/sim/sim_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "app/sim/services_driver.h"
#include "app/sim/sim_command.h"
#include "app/sim/sim_state.h"
#include "app/sim/state_hash.h"
#include "board/level_objects_spawner.h"
#include "board/live_board.h"
#include "game/hint_controller.h"
#include "game/level_controller.h"
#include "game/undo_controller.h"
#include "platform/app.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "scene/game_scene.h"
#include "screens/help_buttons.h"
#include "screens/ui_controller.h"

using nlohmann::json;

namespace {

// The regular files directly in `directory` with their bytes (the data directory holds a
// few small files).
std::map<std::string, std::string> FilesIn(const std::string& directory) {
  std::map<std::string, std::string> files;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty map instead of an
  // exception. A file that cannot be read is left out. The keys are full paths, ready to hand back
  // to engine::Files.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string bytes;
    if (entry.is_regular_file(error) && engine::Files::Read(entry.path().string(), bytes))
      files[entry.path().string()] = std::move(bytes);
  }
  return files;
}

json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

// Help applies this limit twice, once to the board coming to rest and once to the hint search, in
// simulated seconds.
constexpr double kHelpWaitSeconds = 10.0;

}  // namespace

// Only stores its arguments; the App is made by the first launch step.
SimDriver::SimDriver(SimOptions options, SimHost host) : options_(std::move(options)), host_(std::move(host)) {}

// The App goes first because its teardown may still write files. Only a directory made by Restart
// is deleted, so the data directory given in the options is kept.
SimDriver::~SimDriver() {
  app_.reset();
  if (!restartDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(restartDir_, ignored);
  }
}

void SimDriver::Launch() {
  for (int step = 0; step < kLaunchSteps; ++step) LaunchStep(step);
}

// The steps build on each other and must run from 0 upwards: make the App and read the data,
// register that data, load the scene, then run the first frame. Any number above 2 takes the last
// branch, so kLaunchSteps has to match these cases.
void SimDriver::LaunchStep(int step) {
  switch (step) {
    case 0: {
      engine::AppConfig config;
      config.dataPath = options_.dataDir;
      config.assetsPath = options_.assetsDir.empty() ? GameScene::DefaultDataAssetsPath() : options_.assetsDir;
      // Each relaunch gets its own seed, yet a run can be repeated: with seed 7 the first launch
      // uses 7 and the next one 8.
      config.seed = options_.seed + static_cast<unsigned long long>(launches_);
      ++launches_;
      paused_ = false;
      // The assignment would build the new App before destroying an old one, so Relaunch and
      // Restart reset app_ beforehand.
      app_ = std::make_unique<engine::App>(config);
      ApplyScreen();
      // Only the first launch sets the clock; after a relaunch the simulated time goes on from
      // where it was. A negative clock option means the machine's present time. Restart zeroes
      // launches_ to come through here again.
      if (launches_ == 1) {
        const double now = options_.clock >= 0.0 ? options_.clock
                                                 : std::chrono::duration<double>(
                                                       std::chrono::system_clock::now().time_since_epoch())
                                                       .count();
        engine::Clock::Simulate(now);
      }
      engine::Input::ClearQueue();
      loaded_ = GameScene::LoadData(options_.release);
      break;
    }
    case 1:
      // The exchange hands the data over and leaves loaded_ empty for the next launch.
      GameScene::RegisterLoaded(std::exchange(loaded_, {}));
      break;
    case 2:
      engine::SceneManager::LoadSceneImmediate(GameScene::SCENE_NAME);
      break;
    default:
      if (host_.launched) host_.launched();
      if (fixedScreen_) ApplyScreen();  // a replay's screen, whatever size the window has
      // The first frame runs the launch sequence, so the first command sees the game.
      Step(1);
      break;
  }
}

// A safe area of zero width stands for the whole screen and is worked out from the current size,
// so it follows a change of size.
void SimDriver::ApplyScreen() {
  engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  engine::Screen::SetSafeArea(safeArea_.width > 0.0f ? safeArea_
                                                     : engine::Rect{0.0f, 0.0f, static_cast<float>(options_.screenWidth),
                                                                    static_cast<float>(options_.screenHeight)});
}

// Behaves like a killed and reopened application. The data directory is read before and after the
// teardown, the differences are undone, and Launch starts again on the restored files. Since
// launches_ is kept, the clock runs on and the seed moves up by one.
void SimDriver::Relaunch() {
  // A kill writes nothing more: what is not on disk yet is dropped before the App goes,
  // and whatever the App's teardown writes (a save on destroy) is undone afterwards.
  const std::string directory = engine::Application::persistentDataPath();
  engine::Prefs::Load(directory);
  const std::map<std::string, std::string> onDisk = FilesIn(directory);
  engine::Input::ClearQueue();
  app_.reset();
  const std::map<std::string, std::string> after = FilesIn(directory);
  // Files that exist only since the teardown are removed, then those it deleted or changed are
  // written back; unchanged ones are not touched.
  for (const auto& [path, bytes] : after)
    if (onDisk.find(path) == onDisk.end()) engine::Files::Remove(path);
  for (const auto& [path, bytes] : onDisk)
    if (const auto now = after.find(path); now == after.end() || now->second != bytes) engine::Files::WriteAtomic(path, bytes);
  Launch();
}

bool SimDriver::Restart(unsigned long long seed, double clock, std::string& error) {
  // A name no other driver uses: the clock's ticks, counted on while a directory of
  // that name is there (create_directory is false for one that exists).
  std::error_code failed;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(failed);
  std::filesystem::path directory;
  auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Ends on the first directory made, on a file system error, or after 100 names. If the name with
  // 500 is taken, 501 is tried next.
  for (int attempt = 0; !failed && attempt < 100 && directory.empty(); ++attempt, ++ticks) {
    const std::filesystem::path candidate = temp / ("unpark-restart-" + std::to_string(ticks));
    if (std::filesystem::create_directory(candidate, failed)) directory = candidate;
  }
  // app_ is still running at this point, since the directory is made before anything is torn down.
  if (directory.empty()) {
    error = "no data directory can be made for the new game";
    return false;
  }
  engine::Input::ClearQueue();
  app_.reset();
  // The previous restart's directory can go only now, when the App that used it is gone.
  if (!restartDir_.empty()) std::filesystem::remove_all(restartDir_, failed);
  restartDir_ = directory.string();
  options_.dataDir = restartDir_;
  options_.seed = seed;
  options_.clock = clock;
  launches_ = 0;  // the first launch of this game: seeded with `seed`, the clock set
  fixedScreen_ = true;
  safeArea_ = {};  // the whole screen
  Launch();
  return true;
}

// Returns the frames really run: 0 while paused, which is what the reply to "step" or "wait" then
// reports. Every frame takes the fixed options_.dt, so the game's time does not depend on the
// machine's speed.
int SimDriver::Step(int frames) {
  if (paused_) return 0;
  for (int i = 0; i < frames; ++i) {
    RunFrame(options_.dt, false);
    if (host_.frameDone && drawFrames_) host_.frameDone();
  }
  return frames;
}

// Times App::Frame alone, without the host's frameDone, on a steady clock that the simulated one
// does not affect.
void SimDriver::RunFrame(float dt, bool wallClock) {
  const auto start = std::chrono::steady_clock::now();
  app_->Frame(dt, wallClock);
  perf_.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Runs frames until the queued input is used up, then one more for what the last event set off.
// The limit of 1000 stops a queue that never empties from hanging the driver. Nothing would move
// while paused, so Run refuses the input commands before they get here.
void SimDriver::DrainInput() {
  for (int guard = 0; engine::Input::queuedCount() > 0 && guard < 1000; ++guard) Step(1);
  Step(1);
}

// Turns any line into a one-line JSON reply, a refused command included. The replace handler
// matters for names and texts that are not valid UTF-8: dump would otherwise throw on them.
std::string SimDriver::Handle(const std::string& line) {
  SimCommand command;
  std::string error;
  const json reply = ReadSimCommand(line, options_.dt, command, error) ? Run(command) : Fail(error);
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Expects a command that ReadSimCommand accepted, so ranges are not checked again. The order of
// the branches counts: the pause test stands before the input commands, and the end of the
// function takes whatever is left as a screenshot.
json SimDriver::Run(const SimCommand& c) {
  const std::string& cmd = c.cmd;
  // Only raises the flag and saves the preferences; the App is not torn down here. Relaunch, in
  // contrast, drops unsaved preferences.
  if (cmd == "quit") {
    quit_ = true;
    engine::Prefs::Save();
    return {{"ok", true}};
  }
  if (cmd == "relaunch") {
    Relaunch();
    return {{"ok", true}};
  }
  if (cmd == "restart") {
    // Size and drawing are set before Restart because its launch already applies the size and runs
    // a frame. Without a size, the current one stays.
    if (c.sized) {
      options_.screenWidth = c.width;
      options_.screenHeight = c.height;
    }
    drawFrames_ = c.draw;
    std::string error;
    if (!Restart(c.seed, c.clock, error)) return Fail(error);
    return {{"ok", true}};
  }
  if (cmd == "hash") return {{"ok", true}, {"hash", StateHash::Compute()}};
  if (paused_ && (cmd == "touch" || cmd == "tap" || cmd == "swipe" || cmd == "press" || cmd == "hint" || cmd == "undo"))
    return Fail("the application is paused");
  if (cmd == "step" || cmd == "wait") {
    const int ran = Step(c.frames);
    return {{"ok", true}, {"frames", ran}, {"paused", paused_}};
  }
  if (cmd == "tap") {
    engine::Input::QueueTap({c.x, c.y});
    DrainInput();
    return {{"ok", true}};
  }
  if (cmd == "touch") {
    const engine::PointerPhase phase = c.phase == SimCommand::Phase::Down   ? engine::PointerPhase::Down
                                       : c.phase == SimCommand::Phase::Move ? engine::PointerPhase::Move
                                                                            : engine::PointerPhase::Up;
    // One event and one frame per command, so a drag is sent as a down, some moves and an up, and
    // other commands may come in between.
    engine::Input::QueuePointerEvent({phase, {c.x, c.y}});
    Step(1);
    return {{"ok", true}};
  }
  if (cmd == "swipe") return Swipe(c);
  if (cmd == "screen") return ChangeScreen(c);
  if (cmd == "hint" || cmd == "undo") return Help(cmd == "hint");
  if (cmd == "open") return OpenScreen(c);
  if (cmd == "ui") {
    std::vector<engine::UIButtonInfo> buttons;
    engine::UI::ListButtons(buttons);
    json list = json::array();
    for (const auto& b : buttons)
      list.push_back({{"name", b.name},
                      {"rect", json::array({b.screenRect.x, b.screenRect.y, b.screenRect.width, b.screenRect.height})},
                      {"topMost", b.topMost}});
    std::vector<engine::UITextInfo> texts;
    engine::UI::ListTexts(texts);
    json shown = json::array();
    for (const auto& t : texts)
      shown.push_back({{"name", t.name},
                       {"text", t.text},
                       {"rect", json::array({t.screenRect.x, t.screenRect.y, t.screenRect.width, t.screenRect.height})}});
    return {{"ok", true}, {"buttons", list}, {"texts", shown}};
  }
  if (cmd == "press") {
    if (!engine::UI::PressButton(c.name)) return Fail("no button \"" + c.name + "\" is on screen");
    DrainInput();
    return {{"ok", true}};
  }
  if (cmd == "state") {
    // The game's part is built first, then the driver adds what only it knows: its pause flag and
    // the frame times.
    json state = SimState::Build();
    state["ok"] = true;
    state["paused"] = paused_;
    state["perf"] = perf_.Take();
    return state;
  }
  if (cmd == "log") {
    json lines = json::array();
    for (const engine::LogLine& l : engine::Log::Take())
      lines.push_back({{"level", engine::ToString(l.level)}, {"text", l.text}});
    return {{"ok", true}, {"lines", lines}};
  }
  if (cmd == "pause") {
    // Only a change reaches the App, so pausing twice does not notify it twice. Pausing also takes
    // the focus away, and resuming gives it back.
    if (c.paused != paused_) {
      paused_ = c.paused;
      app_->Pause(c.paused);
      app_->Focus(!c.paused);
    }
    return {{"ok", true}, {"paused", paused_}};
  }
  if (cmd == "clock") {
    // Every field was checked before any is applied: a refused command changes nothing.
    const double after = (c.hasSet ? c.set : engine::Clock::UnixTime()) + (c.hasAdvance ? c.advance : 0.0);
    if (after < 0.0 || after > kMaxClockSeconds)
      return Fail("\"advance\" would take the clock outside 0 to " + NumberText(kMaxClockSeconds) + " seconds since 1970");
    // Set comes before advance, the same order as in the sum checked above: set 1000 with advance
    // -200 ends at 800, whatever the clock showed before.
    if (c.hasSet) engine::Clock::Set(c.set);
    if (c.hasAdvance) engine::Clock::Advance(c.advance);
    if (c.hasUtcOffset) engine::Clock::SetUtcOffset(c.utcOffset);
    return {{"ok", true}, {"unixTime", engine::Clock::UnixTime()}, {"utcOffset", engine::Clock::UtcOffset()}};
  }
  if (cmd == "ads" || cmd == "store" || cmd == "social") {
    // Settings of the stand-ins of the outside services (docs/services.md).
    std::string error;
    const bool done = cmd == "ads"     ? ServicesDriver::ConfigureAdNetwork(c.settings, error)
                      : cmd == "store" ? ServicesDriver::ConfigureStore(c.settings, error)
                                       : ServicesDriver::ConfigureSocialSdk(c.settings, error);
    if (!done) return Fail(error);
    return {{"ok", true}};
  }
  // screenshot (ReadSimCommand takes no other command)
  if (!host_.screenshot) return Fail("screenshot needs the window build (unpark --script)");
  // The host's callback answers with an error text, and an empty one means success.
  const std::string error = host_.screenshot(c.name);
  if (!error.empty()) return Fail(error);
  return {{"ok", true}, {"path", c.name}};
}

json SimDriver::Help(bool hint) {
  HelpButtons* help = HelpButtons::instance;
  if (help == nullptr || !help->Shown()) return Fail("the hint and undo buttons are not on screen");
  // Both wait for the board to come to rest, as a player would, for at most 10 s.
  const int limit = static_cast<int>(std::ceil(kHelpWaitSeconds / static_cast<double>(options_.dt)));
  // With dt 0.25 the limit is 40 frames. Running out of them is not an error here; the undo branch
  // below then names the moving board as its reason.
  for (int frames = 0; frames < limit && !LiveBoard::AtRest(); ++frames) Step(1);
  if (!hint) {
    if (!UndoController::CanUndo())
      return Fail(!LevelController::IsPlaying() ? "no level is being played"
                  : LiveBoard::AtRest()          ? "nothing to undo"
                                                 : "the board is not at rest");
    // CanUndo has passed by now, so a refusal from the button itself is reported as the barrier.
    if (!help->UndoButton()) return Fail("a closed barrier stands where a car stood");
    Step(1);
    return {{"ok", true}};
  }
  HintController::Hint shown;
  std::string why;
  bool found = help->HintButton(&shown, &why);
  if (!found && why == HintController::kThinking) {
    // The search runs a slice per frame, as for a player; the button shows the hint when
    // it ends, and the solution it found is the one Find gives now.
    for (int frames = 0; frames < limit && help->HintPending(); ++frames) Step(1);
    // Asked again because the first answer was only that the search is running. If the limit ran
    // out first, `why` explains the failure below.
    found = HintController::Find(shown, why);
  }
  if (!found) return Fail("no hint: " + why);
  const auto& cars = LevelObjectsSpawner::Movables();
  // The position in the list of movables, looked up before the next frame runs. A car not in the
  // list would give the list's size.
  const auto index = std::find(cars.begin(), cars.end(), shown.car.get()) - cars.begin();
  Step(1);
  return {{"ok", true}, {"car", index}, {"record", shown.record}, {"dir", ToString(shown.direction)}};
}

json SimDriver::OpenScreen(const SimCommand& c) {
  const std::string& name = c.name;
  const UIController::ScreenEntry* screen = UIController::FindScreen(name);
  if (screen == nullptr) {
    std::string known;
    for (const UIController::ScreenEntry& entry : UIController::Screens()) known += (known.empty() ? "" : ", ") + std::string(entry.name);
    return Fail("no screen is named \"" + name + "\" (the screens are " + known + ")");
  }
  // Such an entry is known by name but has no function to open it, which is a different answer
  // from an unknown name.
  if (screen->open == nullptr) return Fail("the screen \"" + name + "\" opens only with the game's flow");
  if (c.hasCoins) {
    // The level-complete screen as the game's code opens it, with a reward to take.
    if (name != "WinUI") return Fail("\"coins\" is for the level-complete screen \"WinUI\" only");
    if (UIController::WinUI() == nullptr) return Fail("the screen \"WinUI\" is not in this scene");
    UIController::ShowLevelComplete(c.coins);
  } else if (!screen->open()) {
    return Fail("the screen \"" + name + "\" is not in this scene");
  }
  // One frame runs, so a following "ui" or "state" sees the game after the screen was opened.
  Step(1);
  return {{"ok", true}};
}

json SimDriver::ChangeScreen(const SimCommand& c) {
  const engine::Rect safe = c.safeAreaGiven ? engine::Rect{c.safeArea[0], c.safeArea[1], c.safeArea[2], c.safeArea[3]}
                                            : engine::Rect{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
  options_.screenWidth = c.width;
  options_.screenHeight = c.height;
  // Stored empty when no area was given, so that a later launch derives it from the size. For 800
  // by 600 the engine and the reply get 0, 0, 800, 600, while safeArea_ stays zero.
  safeArea_ = c.safeAreaGiven ? safe : engine::Rect{};
  engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  engine::Screen::SetSafeArea(safe);
  Step(1);
  return {{"ok", true},
          {"size", json::array({options_.screenWidth, options_.screenHeight})},
          {"safeArea", json::array({safe.x, safe.y, safe.width, safe.height})}};
}

// Drags from the car's point on screen in the command's unit direction, and returns once the whole
// gesture has been played.
json SimDriver::Swipe(const SimCommand& c) {
  const engine::Vector2 step(c.stepX, c.stepY);
  const int car = c.car;
  const float pixels = c.pixels;
  float x = 0.0f, y = 0.0f;
  if (!SimState::CarScreenPoint(car, x, y)) return Fail("there is no car " + std::to_string(car) + " on the board");
  const engine::Vector2 start(x, y);
  constexpr int kMoves = 4;
  engine::Input::QueuePointerEvent({engine::PointerPhase::Down, start});
  // The finger travels in equal parts: 200 pixels give moves at 50, 100, 150 and 200, and the Up
  // comes at the last of these points.
  for (int i = 1; i <= kMoves; ++i)
    engine::Input::QueuePointerEvent(
        {engine::PointerPhase::Move, start + step * static_cast<float>(pixels * i / kMoves)}, 1);
  engine::Input::QueuePointerEvent({engine::PointerPhase::Up, start + step * static_cast<float>(pixels)}, 1);
  DrainInput();
  return {{"ok", true}, {"from", json::array({start.x, start.y})}};
}
