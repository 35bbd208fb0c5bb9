// The check every save-decoder fuzz target makes: decoding never crashes or allocates
// without bound, and whatever decodes re-encodes to something that decodes the same.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/save/save_probe.h"
#include "framework/save/save_record.h"
#include "meta/store_save_data.h"

namespace Korvane::Fuzz {

using Decoder = DecodeResult (*)(std::string_view, const RecordSchema&);
using Encoder = std::string (*)(const Record&);

template <class T>
void RoundTrip(std::string_view input, Decoder decode, Encoder encode) {
  DecodeResult first = decode(input, SchemaOf<T>());
  if (!first.ok) {
    if (first.error.empty() || first.position.empty()) std::abort();  // every failure says what and where
    return;
  }
  T object{};
  FromRecord(std::move(first.record), object);
  DecodeResult second = decode(encode(ToRecord(object)), SchemaOf<T>());
  if (!second.ok || !second.missing.empty()) std::abort();
  T again{};
  FromRecord(std::move(second.record), again);
  if (!(again == object)) std::abort();
}

inline void CheckDecoder(const std::uint8_t* data, std::size_t size, Decoder decode, Encoder encode) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  RoundTrip<UI::StoreSaveData>(input, decode, encode);
  RoundTrip<Tests::SaveProbe>(input, decode, encode);
}

}  // namespace Korvane::Fuzz
