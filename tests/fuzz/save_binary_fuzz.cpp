// libFuzzer target: the binary object graph decoder.
#include "framework/save/binary_graph.h"
#include "save_decoder_fuzz.h"

namespace {
std::string Encode(const Korvane::Record& record) { return Korvane::EncodeBinaryGraph(record); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Korvane::Fuzz::CheckDecoder(data, size, &Korvane::DecodeBinaryGraph, &Encode);
  return 0;
}
