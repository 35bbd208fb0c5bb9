// Deterministic random mutations of encoded records through both decoders, with the
// fuzz targets' check (no crash, failures say where, anything decoded round-trips). The
// libFuzzer targets in tests/fuzz search far wider; this runs in every build, the
// sanitizer preset included.
#include <gtest/gtest.h>

#include <random>

#include "framework/save/binary_graph.h"
#include "framework/save/xml_record.h"
#include "fuzz/save_decoder_fuzz.h"

namespace Korvane {
namespace {

std::string Mutate(std::string bytes, std::mt19937& random) {
  static constexpr unsigned char kInteresting[] = {0x00, 0x01, 0x07, 0x09, 0x0A, 0x0F, 0x7F, 0x80, 0xFF, '<', '>', '&', '/'};
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
      case 1: bytes[at] = static_cast<char>(kInteresting[random() % sizeof kInteresting]); break;
      case 2: bytes.erase(at, 1 + random() % 8); break;
      case 3: bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 16)); break;
      default: bytes.resize(at); break;
    }
  }
  return bytes;
}

TEST(SaveDecoders, SurviveRandomMutations) {
  Tests::SaveProbe probe;
  probe.flag = true;
  probe.text = "t<&>";
  probe.longs = {1, 2, 3};
  probe.counts = {4};
  const std::vector<Record> seeds = {ToRecord(UI::StoreSaveData{{0, 9}, 0, 9}), ToRecord(probe)};
  std::mt19937 random(20240601);
  for (const Record& seed : seeds) {
    const std::string binary = EncodeBinaryGraph(seed), xml = EncodeXmlRecord(seed);
    for (int i = 0; i < 3000; ++i) {
      const std::string b = Mutate(binary, random), x = Mutate(xml, random);
      Fuzz::CheckDecoder(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), &DecodeBinaryGraph,
                         [](const Record& r) { return EncodeBinaryGraph(r); });
      Fuzz::CheckDecoder(reinterpret_cast<const std::uint8_t*>(x.data()), x.size(), &DecodeXmlRecord, &EncodeXmlRecord);
    }
  }
}

}  // namespace
}  // namespace Korvane
