// A test record with every kind of saved field (the interop program declares the same
// class, Korvane.Tests.SaveProbe, in C#), and small helpers of the save tests.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "framework/save/save_record.h"

namespace Korvane::Tests {

struct SaveProbe {
  bool flag = false;
  std::int64_t big = 0;
  std::string text;
  std::vector<std::int64_t> longs;
  std::string other;
  std::int32_t small = 0;
  std::vector<std::int32_t> counts;
  std::vector<std::int64_t> moreLongs;

  bool operator==(const SaveProbe&) const = default;

  static constexpr const char* kSaveTypeName = "Korvane.Tests.SaveProbe";
  static constexpr auto SaveFields() {
    return std::make_tuple(SaveField("flag", &SaveProbe::flag), SaveField("big", &SaveProbe::big),
                           SaveField("text", &SaveProbe::text), SaveField("longs", &SaveProbe::longs),
                           SaveField("other", &SaveProbe::other), SaveField("small", &SaveProbe::small),
                           SaveField("counts", &SaveProbe::counts), SaveField("moreLongs", &SaveProbe::moreLongs));
  }
};

// Bytes from a hex string (whitespace ignored), for byte-exact expectations.
inline std::string FromHex(std::string_view hex) {
  std::string out;
  int high = -1;
  for (const char c : hex) {
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

}  // namespace Korvane::Tests
