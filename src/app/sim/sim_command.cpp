// SimCommand: reading a driver command line, every field checked before it is converted.
#include "app/sim/sim_command.h"

#include <algorithm>
#include <cmath>

#include "app/sim/sim_options.h"

using nlohmann::json;

namespace {

// Caps the frames of one step or wait. It fits an int, so the casts to c.frames in ReadFields
// cannot overflow, and times dt it is also the longest wait in seconds.
constexpr double kMaxFrames = 1000000;
// Screen positions a command may name, pixels (the screen itself is at most 16384 wide).
constexpr double kMaxPixels = 1e6;
// A car index: far beyond any board, well inside an int.
constexpr double kMaxCarIndex = 1e6;
// The largest UTC offset a command may set, seconds (real zones stay within 14 hours).
constexpr double kMaxUtcOffset = 86400.0;
constexpr double kMaxSide = 16384.0;
// A restart's seed: every whole number a double holds exactly.
constexpr double kMaxSeed = 9007199254740991.0;

// A command field of the wanted type, or an error naming it.
struct Fields {
  // Both are borrowed from the caller, so a Fields lives no longer than one ReadFields call, and
  // each message written here lands directly in the caller's string.
  const json& command;
  std::string& error;

  // A finite number within [min, max] (a whole one when `whole`); false with `error` set
  // when it is missing (and required), not a number, or out of range. A missing optional
  // field leaves `error` empty.
  bool Number(const char* name, double& out, bool required, double min, double max, bool whole = false) {
    const auto it = command.find(name);
    // False alone does not tell a missing optional field from a bad one. Callers tell them apart
    // by whether `error` is still empty, which needs it to be empty on entry.
    if (it == command.end()) {
      if (required) error = std::string("\"") + name + "\" is missing";
      return false;
    }
    // The 0.0 only stands in so that there is a value to hold; a field that is not a number is
    // refused by the first test below.
    const double value = it->is_number() ? it->get<double>() : 0.0;
    if (!it->is_number() || !std::isfinite(value) || value < min || value > max ||
        (whole && value != std::floor(value))) {
      error = std::string("\"") + name + "\" must be a " + (whole ? "whole " : "") + "number from " + NumberText(min) +
              " to " + NumberText(max);
      return false;
    }
    // Written only on success, so a refused or missing field leaves the caller's default as it
    // was, such as the 200 pixels of a swipe.
    out = value;
    return true;
  }
  // The field is required, whatever the command. An empty string passes, so a command that needs
  // some text checks for that itself.
  bool String(const char* name, std::string& out) {
    const auto it = command.find(name);
    if (it == command.end() || !it->is_string()) {
      error = std::string("\"") + name + "\" must be a string";
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // An optional boolean; false with `error` set when present and not a boolean.
  bool Bool(const char* name, bool& out, const char* what) {
    const auto it = command.find(name);
    if (it == command.end()) return true;
    if (!it->is_boolean()) {
      error = what;
      return false;
    }
    out = it->get<bool>();
    return true;
  }
};

// Looks for the fields of the command named in c.cmd and fills only those; the rest of `c` keeps
// its defaults. Other fields in the line are ignored. On false, `c` may be partly filled and must
// not be run.
bool ReadFields(const json& command, float dt, SimCommand& c, std::string& error) {
  Fields fields{command, error};
  const std::string& cmd = c.cmd;
  double v = 0.0;
  if (cmd == "quit" || cmd == "relaunch" || cmd == "hash" || cmd == "hint" || cmd == "undo" || cmd == "ui" ||
      cmd == "state" || cmd == "log")
    return true;
  if (cmd == "restart") {
    double seed = 0.0, width = 0.0, height = 0.0;
    if (!fields.Number("seed", seed, true, 0.0, kMaxSeed, true) ||
        !fields.Number("clock", c.clock, true, 0.0, kMaxClockSeconds))
      return false;
    c.sized = fields.Number("width", width, false, 1.0, kMaxSide, true);
    if (!error.empty()) return false;
    // Covers one side without the other and a bad height. With width 800 and no height, sized is
    // true and Number gives false, so the "go together" text is set; a height of 0 already has its
    // own range message, which is kept.
    if (c.sized != fields.Number("height", height, false, 1.0, kMaxSide, true) || !error.empty()) {
      if (error.empty()) error = "\"width\" and \"height\" go together";
      return false;
    }
    if (!fields.Bool("draw", c.draw, "\"draw\" must be true or false")) return false;
    // Range and wholeness were checked above, so these casts lose nothing. Without a size, width
    // and height become 0 and `sized` stays false.
    c.seed = static_cast<unsigned long long>(seed);
    c.width = static_cast<int>(width);
    c.height = static_cast<int>(height);
    return true;
  }
  if (cmd == "step") {
    if (!fields.Number("frames", v, true, 0.0, kMaxFrames, true)) return false;
    c.frames = static_cast<int>(v);
    return true;
  }
  if (cmd == "wait") {
    if (!fields.Number("seconds", v, true, 0.0, kMaxFrames * static_cast<double>(dt))) return false;
    // A part of a frame counts as a whole one: with dt 0.25, 0.6 seconds are 2.4 frames and become
    // 3, while 1 second stays 4. Taking off 1e-6 keeps a quotient a hair above a whole number from
    // costing one more frame.
    c.frames = static_cast<int>(std::min(std::ceil(v / static_cast<double>(dt) - 1e-6), kMaxFrames));
    c.frames = std::max(c.frames, 0);
    return true;
  }
  if (cmd == "touch" || cmd == "tap") {
    double x = 0.0, y = 0.0;
    if (!fields.Number("x", x, true, -kMaxPixels, kMaxPixels) || !fields.Number("y", y, true, -kMaxPixels, kMaxPixels))
      return false;
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
    if (cmd == "tap") return true;
    std::string phase;
    if (!fields.String("phase", phase)) return false;
    // Without a match, the last branch stores the message and returns false in one comma
    // expression, a form used throughout this function.
    if (phase == "down")
      c.phase = SimCommand::Phase::Down;
    else if (phase == "move")
      c.phase = SimCommand::Phase::Move;
    else if (phase == "up")
      c.phase = SimCommand::Phase::Up;
    else
      return error = "\"phase\" must be \"down\", \"move\" or \"up\"", false;
    return true;
  }
  if (cmd == "swipe") {
    double car = 0.0, pixels = 200.0;
    if (!fields.Number("car", car, true, 0.0, kMaxCarIndex, true)) return false;
    // A missing length is fine and keeps 200; only a bad one has set `error`.
    if (!fields.Number("pixels", pixels, false, 1.0, 10000.0) && !error.empty()) return false;
    std::string dir;
    if (!fields.String("dir", dir)) return false;
    // Just one of stepX and stepY becomes non-zero. Up is +1, so a swipe up moves towards larger
    // y.
    if (dir == "up")
      c.stepY = 1.0f;
    else if (dir == "down")
      c.stepY = -1.0f;
    else if (dir == "left")
      c.stepX = -1.0f;
    else if (dir == "right")
      c.stepX = 1.0f;
    else
      return error = "\"dir\" must be \"up\", \"down\", \"left\" or \"right\"", false;
    c.car = static_cast<int>(car);
    c.pixels = pixels;
    return true;
  }
  if (cmd == "press") return fields.String("name", c.name);
  if (cmd == "open") {
    if (!fields.String("screen", c.name)) return false;
    double coins = 0.0;
    // The upper limit is the largest 32-bit int, so the cast below fits. Whether the named screen
    // takes coins is decided later, in SimDriver::OpenScreen.
    c.hasCoins = fields.Number("coins", coins, false, 0.0, 2147483647.0, true);
    c.coins = static_cast<int>(coins);
    return error.empty();
  }
  if (cmd == "pause") {
    const auto it = command.find("paused");
    if (it == command.end() || !it->is_boolean()) return error = "\"paused\" must be true or false", false;
    c.paused = it->get<bool>();
    return true;
  }
  if (cmd == "clock") {
    // Each part is optional, so `error` is looked at after every read, before the next one could
    // hide it. A clock command with no fields is valid and just reports the time.
    c.hasSet = fields.Number("set", c.set, false, 0.0, kMaxClockSeconds);
    if (!error.empty()) return false;
    c.hasAdvance = fields.Number("advance", c.advance, false, -kMaxClockSeconds, kMaxClockSeconds);
    if (!error.empty()) return false;
    c.hasUtcOffset = fields.Number("utcOffset", c.utcOffset, false, -kMaxUtcOffset, kMaxUtcOffset);
    return error.empty();
  }
  if (cmd == "ads" || cmd == "store" || cmd == "social") {
    const auto it = command.find("set");
    if (it == command.end() || !it->is_object()) return error = "\"set\" must be an object of settings", false;
    // Copied, because the parsed line is gone once ReadSimCommand returns. Only its being an
    // object is checked here; ServicesDriver checks the settings inside.
    c.settings = *it;
    return true;
  }
  if (cmd == "screenshot") {
    if (!fields.String("path", c.name) || c.name.empty()) return error = "\"path\" must be a file name", false;
    return true;
  }
  if (cmd == "screen") {
    const auto size = command.find("size");
    // The type and length tests come first, since indexing a const JSON array does not check its
    // bounds.
    if (size == command.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
        !(*size)[1].is_number())
      return error = "\"size\" must be [width, height]", false;
    const double w = (*size)[0].get<double>(), h = (*size)[1].get<double>();
    if (!(w >= 1.0 && w <= kMaxSide && h >= 1.0 && h <= kMaxSide) || w != std::floor(w) || h != std::floor(h))
      return error = "\"size\" must be whole pixels from 1 to 16384", false;
    c.width = static_cast<int>(w);
    c.height = static_cast<int>(h);
    const auto area = command.find("safeArea");
    c.safeAreaGiven = area != command.end();
    if (!c.safeAreaGiven) return true;
    if (!area->is_array() || area->size() != 4 ||
        !std::all_of(area->begin(), area->end(), [](const json& n) { return n.is_number(); }))
      return error = "\"safeArea\" must be [x, y, width, height]", false;
    const double x = (*area)[0].get<double>(), y = (*area)[1].get<double>();
    const double sw = (*area)[2].get<double>(), sh = (*area)[3].get<double>();
    // The area may touch the screen's edges: on a height of 1920, y 100 with height 1820 ends at
    // 1920 and passes, while 1821 is refused.
    if (!(x >= 0.0 && y >= 0.0 && sw > 0.0 && sh > 0.0 && x + sw <= w && y + sh <= h))
      return error = "\"safeArea\" must lie inside the screen and not be empty", false;
    c.safeArea[0] = static_cast<float>(x);
    c.safeArea[1] = static_cast<float>(y);
    c.safeArea[2] = static_cast<float>(sw);
    c.safeArea[3] = static_cast<float>(sh);
    return true;
  }
  // SimDriver::Run relies on this refusal, as it treats whatever it does not recognise as a
  // screenshot. A new command needs a branch both here and there.
  error = "unknown command \"" + cmd + "\"";
  return false;
}

}  // namespace

// The 1e15 limit keeps the cast to long long in range. 86400.0 gives "86400" and 0.5 gives "0.5";
// larger values such as kMaxSeed are left to JSON's own number format.
std::string NumberText(double v) {
  return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v)) : json(v).dump();
}

bool ReadSimCommand(const std::string& line, float dt, SimCommand& out, std::string& error) {
  // A message left from an earlier line would make the optional fields look refused.
  error.clear();
  // With exceptions turned off, a line that does not parse comes back as a discarded value instead
  // of throwing.
  const json command = json::parse(line, nullptr, false);
  if (command.is_discarded()) return error = "not a JSON object", false;
  if (!command.is_object()) return error = "a command is a JSON object", false;
  const auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) return error = "\"cmd\" must be a string", false;
  out = SimCommand{};
  out.cmd = cmd->get<std::string>();
  return ReadFields(command, dt, out, error);
}
