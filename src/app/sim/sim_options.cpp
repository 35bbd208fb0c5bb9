// SimOptions: parsing the driver's arguments. Every number is checked against its range
// before it is converted: a value no field can hold is an error, never a cast.
#include "app/sim/sim_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/application.h"

namespace {

// A finite number written in full (no trailing text), within [min, max].
bool ToNumber(const std::string& text, double min, double max, double& out) {
  // strtod reads an empty string as 0 with nothing left over, which would pass for a range that
  // includes 0, as that of --clock does.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The end test refuses "0.5s", where strtod stops at the s. The finite test refuses "inf" and
  // "nan", which strtod reads as numbers. `out` is written even when the result is false, so it
  // counts only after true.
  return end != nullptr && *end == '\0' && std::isfinite(out) && out >= min && out <= max;
}

// A whole number within [min, max], written in decimal digits only.
bool ToWhole(const std::string& text, double min, double max, double& out) {
  // Digits are tested first, so "+5", "1e3" and " 7" fail although strtod would take them. An
  // empty text has no wrong digit and is left for ToNumber to refuse.
  return text.find_first_not_of("0123456789") == std::string::npos && ToNumber(text, min, max, out) &&
         out == std::floor(out);
}

}  // namespace

bool SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Every option takes a value, so a last lone word fails here before its name is looked at.
    if (i + 1 >= args.size()) {
      error = "missing value after " + flag;
      return false;
    }
    // The extra step of `i` means a value is never read as an option: "--data --seed" names a
    // folder "--seed".
    const std::string& value = args[++i];
    double number = 0.0;
    if (flag == "--data") {
      if (value.empty()) return error = "--data takes a folder (an empty name would mean the default one)", false;
      dataDir = value;
    } else if (flag == "--assets") {
      if (value.empty()) return error = "--assets takes a folder", false;
      assetsDir = value;
    } else if (flag == "--seed") {
      // Digits only: a double cannot hold every 64-bit seed, so strtoull reads it.
      errno = 0;
      char* end = nullptr;
      const unsigned long long parsed = std::strtoull(value.c_str(), &end, 10);
      // strtoull would wrap "-1" round to the largest value, so only digits pass. It clamps
      // 18446744073709551616 to the largest value too, and only errno tells, which is why errno is
      // cleared before the call.
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || errno == ERANGE ||
          end == nullptr || *end != '\0')
        return error = "--seed takes a whole number from 0 to 18446744073709551615", false;
      seed = parsed;
    } else if (flag == "--screen") {
      const std::size_t x = value.find('x');
      double w = 0.0, h = 0.0;
      // "1080x1920" splits at index 4 into "1080" and "1920". A second x lands in the height and
      // fails the digit test.
      if (x == std::string::npos || !ToWhole(value.substr(0, x), 1.0, 16384.0, w) ||
          !ToWhole(value.substr(x + 1), 1.0, 16384.0, h))
        return error = "--screen takes WIDTHxHEIGHT in whole pixels from 1 to 16384, e.g. 1080x1920", false;
      screenWidth = static_cast<int>(w);
      screenHeight = static_cast<int>(h);
    } else if (flag == "--dt") {
      if (!ToNumber(value, 1e-4, 1.0, number)) return error = "--dt takes seconds from 0.0001 to 1", false;
      dt = static_cast<float>(number);
    } else if (flag == "--clock") {
      // The range starts at 0, so the negative value that stands for real time is reached only by
      // leaving the option out.
      if (!ToNumber(value, 0.0, kMaxClockSeconds, number))
        return error = "--clock takes seconds since 1970, from 0 to 100000000000", false;
      clock = number;
    } else if (flag == "--release") {
      if (value != "on" && value != "off") return error = "--release takes on or off", false;
      release = value == "on";
    } else if (flag == "--kill-at-file-step") {
      if (!ToWhole(value, 1.0, 1e9, number)) return error = "--kill-at-file-step takes a whole number from 1 to 1000000000", false;
      killAtFileStep = static_cast<long long>(number);
    } else if (flag == "--hard-links") {
      if (value != "on" && value != "off") return error = "--hard-links takes on or off", false;
      hardLinks = value == "on";
    } else {
      error = "unknown option " + flag;
      return false;
    }
  }
  // A repeated option keeps its last value. After a failure, the options before the bad one are
  // already stored.
  return true;
}

std::string SimOptions::DataDirectory() const {
  return dataDir.empty() ? engine::Application::DefaultPersistentDataPath() : dataDir;
}
