// Reading the reward assets' lists: an array of entries that each name their type and
// carry one whole number ({"rewardType": "Coin", "coinsAmount": 25}), with every problem
// reported through the JsonReader.
#pragma once

#include <vector>

#include "level/json_reader.h"

struct TypedEntries {
  const char* arrayKey;  // "rewardCases"
  const char* typeKey;   // "rewardType"
  const char* typeName;  // "Coin" (the only type, number 0)
  const char* valueKey;  // "coinsAmount"
  int minValue;          // below it the value is reported and the default kept
  int defaultValue;
};

// The values of the kept entries, in order. An entry without the type or of another type
// is reported and left out; a missing or bad value is reported and keeps the default.
std::vector<int> ReadTypedEntries(JsonReader& r, const nlohmann::json& root, const TypedEntries& list);
