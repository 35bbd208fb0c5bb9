// SimOptions: parsing the driver's arguments.
#include "app/sim/sim_options.h"

#include <cstdlib>

namespace {

bool ToNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0';
}

}  // namespace

bool SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (i + 1 >= args.size()) {
      error = "missing value after " + flag;
      return false;
    }
    const std::string& value = args[++i];
    double number = 0.0;
    if (flag == "--data") {
      dataDir = value;
    } else if (flag == "--assets") {
      assetsDir = value;
    } else if (flag == "--seed") {
      if (!ToNumber(value, number) || number < 0.0) return error = "--seed takes a whole number", false;
      seed = static_cast<unsigned long long>(number);
    } else if (flag == "--screen") {
      const std::size_t x = value.find('x');
      double w = 0.0, h = 0.0;
      if (x == std::string::npos || !ToNumber(value.substr(0, x), w) || !ToNumber(value.substr(x + 1), h) || w < 1.0 ||
          h < 1.0 || w > 16384.0 || h > 16384.0)
        return error = "--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920", false;
      screenWidth = static_cast<int>(w);
      screenHeight = static_cast<int>(h);
    } else if (flag == "--dt") {
      if (!ToNumber(value, number) || number <= 0.0 || number > 1.0) return error = "--dt takes seconds in (0, 1]", false;
      dt = static_cast<float>(number);
    } else if (flag == "--clock") {
      if (!ToNumber(value, number) || number < 0.0) return error = "--clock takes seconds since 1970", false;
      clock = number;
    } else if (flag == "--release") {
      if (value != "on" && value != "off") return error = "--release takes on or off", false;
      release = value == "on";
    } else {
      error = "unknown option " + flag;
      return false;
    }
  }
  return true;
}
