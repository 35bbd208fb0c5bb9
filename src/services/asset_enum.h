// Reading an enum field of a data asset: its value's name ("Dummy") or its number (1).
// Anything else is reported with the file and position and gives the default.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "framework/bootstrap/asset_fields.h"

template <class E>
E ReadEnumField(const Korvane::AssetFields& fields, std::string_view field, E defaultValue,
                std::initializer_list<std::pair<const char*, E>> values) {
  if (!fields.Has(field)) return defaultValue;
  const char* defaultName = "";
  for (const auto& [name, value] : values)
    if (value == defaultValue) defaultName = name;
  if (fields.IsString(field)) {
    const std::string text = fields.String(field, "");
    for (const auto& [name, value] : values)
      if (text == name) return value;
    fields.Report(field, "unknown value \"" + text + "\"; using " + defaultName);
    return defaultValue;
  }
  // Not a name: a number (another kind is reported by Int and reads as the default's).
  const int number = fields.Int(field, static_cast<int>(defaultValue));
  for (const auto& [name, value] : values)
    if (static_cast<int>(value) == number) return value;
  fields.Report(field, "no value numbered " + std::to_string(number) + "; using " + defaultName);
  return defaultValue;
}
