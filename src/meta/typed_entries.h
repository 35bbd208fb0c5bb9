// Reading the reward assets' lists: an array of entries that each name their type and
// carry one whole number ({"rewardType": "Coin", "coinsAmount": 25}), with every problem
// reported through the DataReader.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/data/json_position.h"

namespace Korvane {
class DataReader;
}

struct TypedEntries {
  const char* typeKey;   // "rewardType"
  const char* typeName;  // "Coin" (the only type, number 0)
  const char* valueKey;  // "coinsAmount"
  int minValue;          // below it the value is reported and the default kept
  int defaultValue;
};

// The values of the kept entries of the array `list` at `at`, in order. An entry without
// the type or of another type is reported and left out; a missing or bad value is
// reported and keeps the default.
std::vector<int> ReadTypedEntries(Korvane::DataReader& r, const nlohmann::json& list, const Korvane::JsonPath& at,
                                  const TypedEntries& kind);
