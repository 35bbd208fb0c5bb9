// libFuzzer target: the XML record decoder.
#include "framework/save/xml_record.h"
#include "save_decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Korvane::Fuzz::CheckDecoder(data, size, &Korvane::DecodeXmlRecord, &Korvane::EncodeXmlRecord);
  return 0;
}
