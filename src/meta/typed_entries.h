// Reading the reward assets' lists: an array of entries that each name their type and
// carry one whole number ({"rewardType": "Coin", "coinsAmount": 25}), with every problem
// reported through the DataReader. The daily reward's steps and the lucky wheel's slices
// are both such lists, read by the one TypedList below. Include it from .cpp files only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/data/data_reader.h"

struct TypedEntries {
  const char* typeKey;   // "rewardType"
  const char* typeName;  // "Coin" (the only type, number 0)
  const char* valueKey;  // "coinsAmount"
  int minValue;          // below it the value is reported and the default kept
  int defaultValue;
  const char* itemName;  // items are named "<itemName> N", N from 1: "Day 3"
};

// The values of the kept entries of the array `list` at `at`, in order. An entry without
// the type or of another type is reported and left out; a missing or bad value is
// reported and keeps the default.
std::vector<int> ReadTypedEntries(Korvane::DataReader& r, const nlohmann::json& list, const Korvane::JsonPath& at,
                                  const TypedEntries& kind);

// Table entry for a list member of such entries: each kept entry becomes one item of the
// type that holds `Value`, with `Value` set, in order:
//   {"rewardCases", TypedList<&DailyRewardSettings::rewardCases, &CoinsDailyRewardCase::coinsAmount, kCases>}
template <auto List, auto Value, const TypedEntries& Kind>
bool TypedList(Korvane::DataReader& r, const Korvane::Json& v, const Korvane::JsonPath& at, Korvane::ClassOf<List>& out) {
  using Item = Korvane::ClassOf<Value>;
  auto& items = out.*List;
  for (const int value : ReadTypedEntries(r, v, at, Kind)) {
    auto item = std::make_unique<Item>();
    item->name = std::string(Kind.itemName) + " " + std::to_string(items.size() + 1);
    (*item).*Value = value;
    items.push_back(std::move(item));
  }
  return true;
}
