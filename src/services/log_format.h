// How the services' log lines write values: numbers as the game's log always has
// (whole numbers without a fraction, others in the shortest form that reads back
// equal) and booleans as "True" / "False".
#pragma once

#include <string>

std::string LogNumber(double value);
inline const char* LogBool(bool value) { return value ? "True" : "False"; }
