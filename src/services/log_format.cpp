// Number formatting of the services' log lines.
#include "services/log_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Lengthens the text one digit at a time until it parses back equal: 0.12 fails as 0.1, then
// passes.
std::string LogNumber(double value) {
  char buffer[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  // Seventeen digits restore any finite double; NaN never compares equal, so it runs out the loop.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}
