// SimDriver: commands, the frame loop and relaunches.
#include "app/sim/sim_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "app/sim/services_driver.h"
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
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string bytes;
    if (entry.is_regular_file(error) && engine::Files::Read(entry.path().string(), bytes))
      files[entry.path().string()] = std::move(bytes);
  }
  return files;
}

// A number for an error message: whole ones without decimals.
std::string NumberText(double v) {
  return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v)) : json(v).dump();
}

// A command field of the wanted type, or an error naming it.
struct Fields {
  const json& command;
  std::string error;

  // A finite number within [min, max] (a whole one when `whole`), checked before any
  // conversion; false with `error` set when it is missing (and required), not a number,
  // or out of range. A missing optional field leaves `error` empty.
  bool Number(const char* name, double& out, bool required, double min, double max, bool whole = false) {
    const auto it = command.find(name);
    if (it == command.end()) {
      if (required) error = std::string("\"") + name + "\" is missing";
      return false;
    }
    const double value = it->is_number() ? it->get<double>() : 0.0;
    if (!it->is_number() || !std::isfinite(value) || value < min || value > max ||
        (whole && value != std::floor(value))) {
      error = std::string("\"") + name + "\" must be a " + (whole ? "whole " : "") + "number from " + NumberText(min) +
              " to " + NumberText(max);
      return false;
    }
    out = value;
    return true;
  }
  bool String(const char* name, std::string& out) {
    const auto it = command.find(name);
    if (it == command.end() || !it->is_string()) {
      error = std::string("\"") + name + "\" must be a string";
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
};

json Fail(const std::string& error) { return {{"ok", false}, {"error", error}}; }

constexpr int kMaxFrames = 1000000;
// Screen positions a command may name, pixels (the screen itself is at most 16384 wide).
constexpr double kMaxPixels = 1e6;
// A car index: far beyond any board, well inside an int.
constexpr double kMaxCarIndex = 1e6;
// The largest UTC offset a command may set, seconds (real zones stay within 14 hours).
constexpr double kMaxUtcOffset = 86400.0;
constexpr double kHelpWaitSeconds = 10.0;

}  // namespace

SimDriver::SimDriver(SimOptions options, SimHost host) : options_(std::move(options)), host_(std::move(host)) {}

SimDriver::~SimDriver() {
  app_.reset();
  if (!restartDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(restartDir_, ignored);
  }
}

void SimDriver::Launch() {
  engine::AppConfig config;
  config.dataPath = options_.dataDir;
  config.assetsPath = options_.assetsDir.empty() ? GameScene::DefaultDataAssetsPath() : options_.assetsDir;
  config.seed = options_.seed + static_cast<unsigned long long>(launches_);
  ++launches_;
  paused_ = false;
  app_ = std::make_unique<engine::App>(config);
  ApplyScreen();
  if (launches_ == 1) {
    const double now = options_.clock >= 0.0
                           ? options_.clock
                           : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    engine::Clock::Simulate(now);
  }
  engine::Input::ClearQueue();
  GameScene::Launch(options_.release);
  if (host_.launched) host_.launched();
  if (fixedScreen_) ApplyScreen();  // a replay's screen, whatever size the window has
  // The first frame runs the launch sequence, so the first command sees the game.
  Step(1);
}

void SimDriver::ApplyScreen() {
  engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  engine::Screen::SetSafeArea(safeArea_.width > 0.0f ? safeArea_
                                                     : engine::Rect{0.0f, 0.0f, static_cast<float>(options_.screenWidth),
                                                                    static_cast<float>(options_.screenHeight)});
}

void SimDriver::Relaunch() {
  // A kill writes nothing more: what is not on disk yet is dropped before the App goes,
  // and whatever the App's teardown writes (a save on destroy) is undone afterwards.
  const std::string directory = engine::Application::persistentDataPath();
  engine::Prefs::Load(directory);
  const std::map<std::string, std::string> onDisk = FilesIn(directory);
  engine::Input::ClearQueue();
  app_.reset();
  const std::map<std::string, std::string> after = FilesIn(directory);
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
  for (int attempt = 0; !failed && attempt < 100 && directory.empty(); ++attempt, ++ticks) {
    const std::filesystem::path candidate = temp / ("unpark-restart-" + std::to_string(ticks));
    if (std::filesystem::create_directory(candidate, failed)) directory = candidate;
  }
  if (directory.empty()) {
    error = "no data directory can be made for the new game";
    return false;
  }
  engine::Input::ClearQueue();
  app_.reset();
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

int SimDriver::Step(int frames) {
  if (paused_) return 0;
  for (int i = 0; i < frames; ++i) {
    Frame(options_.dt);
    if (host_.frameDone && drawFrames_) host_.frameDone();
  }
  return frames;
}

void SimDriver::Frame(float dt) {
  const auto start = std::chrono::steady_clock::now();
  app_->Frame(dt);
  perf_.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void SimDriver::DrainInput() {
  for (int guard = 0; engine::Input::queuedCount() > 0 && guard < 1000; ++guard) Step(1);
  Step(1);
}

std::string SimDriver::Handle(const std::string& line) {
  json command = json::parse(line, nullptr, false);
  json reply;
  if (command.is_discarded())
    reply = Fail("not a JSON object");
  else if (!command.is_object())
    reply = Fail("a command is a JSON object");
  else
    reply = Run(command);
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

json SimDriver::Run(const json& command) {
  Fields fields{command, {}};
  std::string cmd;
  if (!fields.String("cmd", cmd)) return Fail("\"cmd\" must be a string");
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
    double seed = 0.0, clock = 0.0;
    if (!fields.Number("seed", seed, true, 0.0, 9007199254740991.0, true) ||
        !fields.Number("clock", clock, true, 0.0, kMaxClockSeconds))
      return Fail(fields.error);
    double width = options_.screenWidth, height = options_.screenHeight;
    const bool sized = fields.Number("width", width, false, 1.0, 16384.0, true);
    if (!fields.error.empty()) return Fail(fields.error);
    if (sized != fields.Number("height", height, false, 1.0, 16384.0, true) || !fields.error.empty())
      return Fail(fields.error.empty() ? "\"width\" and \"height\" go together" : fields.error);
    const auto draw = command.find("draw");
    if (draw != command.end() && !draw->is_boolean()) return Fail("\"draw\" must be true or false");
    options_.screenWidth = static_cast<int>(width);
    options_.screenHeight = static_cast<int>(height);
    drawFrames_ = draw == command.end() || draw->get<bool>();
    std::string error;
    if (!Restart(static_cast<unsigned long long>(seed), clock, error)) return Fail(error);
    return {{"ok", true}};
  }
  if (cmd == "hash") return {{"ok", true}, {"hash", StateHash::Compute()}};
  if (paused_ && (cmd == "touch" || cmd == "tap" || cmd == "swipe" || cmd == "press" || cmd == "hint" || cmd == "undo"))
    return Fail("the application is paused");
  if (cmd == "step" || cmd == "wait") {
    double amount = 0.0;
    const bool frames = cmd == "step";
    const double most = frames ? kMaxFrames : kMaxFrames * static_cast<double>(options_.dt);
    if (!fields.Number(frames ? "frames" : "seconds", amount, true, 0.0, most, frames)) return Fail(fields.error);
    const double count = frames ? amount : std::ceil(amount / static_cast<double>(options_.dt) - 1e-6);
    const int ran = Step(static_cast<int>(std::min(count, static_cast<double>(kMaxFrames))));
    return {{"ok", true}, {"frames", ran}, {"paused", paused_}};
  }
  if (cmd == "touch" || cmd == "tap") {
    double x = 0.0, y = 0.0;
    if (!fields.Number("x", x, true, -kMaxPixels, kMaxPixels) || !fields.Number("y", y, true, -kMaxPixels, kMaxPixels))
      return Fail(fields.error);
    const engine::Vector2 p(static_cast<float>(x), static_cast<float>(y));
    if (cmd == "tap") {
      engine::Input::QueueTap(p);
      DrainInput();
      return {{"ok", true}};
    }
    std::string phase;
    if (!fields.String("phase", phase)) return Fail(fields.error);
    engine::PointerPhase pointer;
    if (phase == "down")
      pointer = engine::PointerPhase::Down;
    else if (phase == "move")
      pointer = engine::PointerPhase::Move;
    else if (phase == "up")
      pointer = engine::PointerPhase::Up;
    else
      return Fail("\"phase\" must be \"down\", \"move\" or \"up\"");
    engine::Input::QueuePointerEvent({pointer, p});
    Step(1);
    return {{"ok", true}};
  }
  if (cmd == "swipe") return Swipe(command);
  if (cmd == "screen") return ChangeScreen(command);
  if (cmd == "hint" || cmd == "undo") return Help(cmd == "hint");
  if (cmd == "open") return OpenScreen(command);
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
    std::string name;
    if (!fields.String("name", name)) return Fail(fields.error);
    if (!engine::UI::PressButton(name)) return Fail("no button \"" + name + "\" is on screen");
    DrainInput();
    return {{"ok", true}};
  }
  if (cmd == "state") {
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
    const auto it = command.find("paused");
    if (it == command.end() || !it->is_boolean()) return Fail("\"paused\" must be true or false");
    const bool paused = it->get<bool>();
    if (paused != paused_) {
      paused_ = paused;
      app_->Pause(paused);
      app_->Focus(!paused);
    }
    return {{"ok", true}, {"paused", paused_}};
  }
  if (cmd == "clock") {
    // Every field is checked before any is applied: a refused command changes nothing.
    double set = 0.0, advance = 0.0, offset = 0.0;
    const bool hasSet = fields.Number("set", set, false, 0.0, kMaxClockSeconds);
    if (!fields.error.empty()) return Fail(fields.error);
    const bool hasAdvance = fields.Number("advance", advance, false, -kMaxClockSeconds, kMaxClockSeconds);
    if (!fields.error.empty()) return Fail(fields.error);
    const bool hasOffset = fields.Number("utcOffset", offset, false, -kMaxUtcOffset, kMaxUtcOffset);
    if (!fields.error.empty()) return Fail(fields.error);
    const double after = (hasSet ? set : engine::Clock::UnixTime()) + (hasAdvance ? advance : 0.0);
    if (after < 0.0 || after > kMaxClockSeconds)
      return Fail("\"advance\" would take the clock outside 0 to " + NumberText(kMaxClockSeconds) + " seconds since 1970");
    if (hasSet) engine::Clock::Set(set);
    if (hasAdvance) engine::Clock::Advance(advance);
    if (hasOffset) engine::Clock::SetUtcOffset(offset);
    return {{"ok", true}, {"unixTime", engine::Clock::UnixTime()}, {"utcOffset", engine::Clock::UtcOffset()}};
  }
  if (cmd == "ads" || cmd == "store" || cmd == "social") {
    // Settings of the stand-ins of the outside services (docs/services.md).
    const auto it = command.find("set");
    if (it == command.end() || !it->is_object()) return Fail("\"set\" must be an object of settings");
    std::string error;
    const bool done = cmd == "ads"     ? ServicesDriver::ConfigureAdNetwork(*it, error)
                      : cmd == "store" ? ServicesDriver::ConfigureStore(*it, error)
                                       : ServicesDriver::ConfigureSocialSdk(*it, error);
    if (!done) return Fail(error);
    return {{"ok", true}};
  }
  if (cmd == "screenshot") {
    if (!host_.screenshot) return Fail("screenshot needs the window build (unpark --script)");
    std::string path;
    if (!fields.String("path", path) || path.empty()) return Fail("\"path\" must be a file name");
    const std::string error = host_.screenshot(path);
    if (!error.empty()) return Fail(error);
    return {{"ok", true}, {"path", path}};
  }
  return Fail("unknown command \"" + cmd + "\"");
}

json SimDriver::Help(bool hint) {
  HelpButtons* help = HelpButtons::instance;
  if (help == nullptr || !help->Shown()) return Fail("the hint and undo buttons are not on screen");
  // Both wait for the board to come to rest, as a player would, for at most 10 s.
  const int limit = static_cast<int>(std::ceil(kHelpWaitSeconds / static_cast<double>(options_.dt)));
  for (int frames = 0; frames < limit && !LiveBoard::AtRest(); ++frames) Step(1);
  if (!hint) {
    if (!UndoController::CanUndo())
      return Fail(!LevelController::IsPlaying() ? "no level is being played"
                  : LiveBoard::AtRest()          ? "nothing to undo"
                                                 : "the board is not at rest");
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
    found = HintController::Find(shown, why);
  }
  if (!found) return Fail("no hint: " + why);
  const auto& cars = LevelObjectsSpawner::Movables();
  const auto index = std::find(cars.begin(), cars.end(), shown.car.get()) - cars.begin();
  Step(1);
  return {{"ok", true}, {"car", index}, {"record", shown.record}, {"dir", ToString(shown.direction)}};
}

json SimDriver::OpenScreen(const json& command) {
  Fields fields{command, {}};
  std::string name;
  if (!fields.String("screen", name)) return Fail(fields.error);
  const UIController::ScreenEntry* screen = UIController::FindScreen(name);
  if (screen == nullptr) {
    std::string known;
    for (const UIController::ScreenEntry& entry : UIController::Screens()) known += (known.empty() ? "" : ", ") + std::string(entry.name);
    return Fail("no screen is named \"" + name + "\" (the screens are " + known + ")");
  }
  if (screen->open == nullptr) return Fail("the screen \"" + name + "\" opens only with the game's flow");
  if (!screen->open()) return Fail("the screen \"" + name + "\" is not in this scene");
  Step(1);
  return {{"ok", true}};
}

json SimDriver::ChangeScreen(const json& command) {
  constexpr double kMaxSide = 16384.0;
  const auto size = command.find("size");
  if (size == command.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
      !(*size)[1].is_number())
    return Fail("\"size\" must be [width, height]");
  const double w = (*size)[0].get<double>(), h = (*size)[1].get<double>();
  if (!(w >= 1.0 && w <= kMaxSide && h >= 1.0 && h <= kMaxSide) || w != std::floor(w) || h != std::floor(h))
    return Fail("\"size\" must be whole pixels from 1 to 16384");
  engine::Rect safe{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  const bool safeGiven = command.contains("safeArea");
  if (safeGiven) {
    const json& area = command["safeArea"];
    if (!area.is_array() || area.size() != 4 ||
        !std::all_of(area.begin(), area.end(), [](const json& v) { return v.is_number(); }))
      return Fail("\"safeArea\" must be [x, y, width, height]");
    const double x = area[0].get<double>(), y = area[1].get<double>();
    const double sw = area[2].get<double>(), sh = area[3].get<double>();
    if (!(x >= 0.0 && y >= 0.0 && sw > 0.0 && sh > 0.0 && x + sw <= w && y + sh <= h))
      return Fail("\"safeArea\" must lie inside the screen and not be empty");
    safe = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(sw), static_cast<float>(sh)};
  }
  options_.screenWidth = static_cast<int>(w);
  options_.screenHeight = static_cast<int>(h);
  safeArea_ = safeGiven ? safe : engine::Rect{};
  engine::Screen::SetSize(options_.screenWidth, options_.screenHeight);
  engine::Screen::SetSafeArea(safe);
  Step(1);
  return {{"ok", true},
          {"size", json::array({options_.screenWidth, options_.screenHeight})},
          {"safeArea", json::array({safe.x, safe.y, safe.width, safe.height})}};
}

json SimDriver::Swipe(const json& command) {
  Fields fields{command, {}};
  double car = 0.0, pixels = 200.0;
  if (!fields.Number("car", car, true, 0.0, kMaxCarIndex, true)) return Fail(fields.error);
  if (!fields.Number("pixels", pixels, false, 1.0, 10000.0) && !fields.error.empty()) return Fail(fields.error);
  std::string dir;
  if (!fields.String("dir", dir)) return Fail(fields.error);
  engine::Vector2 step(0.0f);
  if (dir == "up")
    step = {0.0f, 1.0f};
  else if (dir == "down")
    step = {0.0f, -1.0f};
  else if (dir == "left")
    step = {-1.0f, 0.0f};
  else if (dir == "right")
    step = {1.0f, 0.0f};
  else
    return Fail("\"dir\" must be \"up\", \"down\", \"left\" or \"right\"");
  float x = 0.0f, y = 0.0f;
  if (!SimState::CarScreenPoint(static_cast<int>(car), x, y)) return Fail("there is no car " + std::to_string(static_cast<int>(car)) + " on the board");
  const engine::Vector2 start(x, y);
  constexpr int kMoves = 4;
  engine::Input::QueuePointerEvent({engine::PointerPhase::Down, start});
  for (int i = 1; i <= kMoves; ++i)
    engine::Input::QueuePointerEvent(
        {engine::PointerPhase::Move, start + step * static_cast<float>(pixels * i / kMoves)}, 1);
  engine::Input::QueuePointerEvent({engine::PointerPhase::Up, start + step * static_cast<float>(pixels)}, 1);
  DrainInput();
  return {{"ok", true}, {"from", json::array({start.x, start.y})}};
}
