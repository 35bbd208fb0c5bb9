// UTF-8 <-> UTF-16LE conversion for texts that .NET code exchanges as UTF-16 (the
// encrypted texts, text files with a UTF-16 byte-order mark). Malformed input becomes
// U+FFFD, as the .NET encoders do.
#pragma once

#include <string>
#include <string_view>

namespace Korvane {

// UTF-8 text to UTF-16 code units, as little-endian bytes.
std::string Utf8ToUtf16Le(std::string_view utf8);
// UTF-16 bytes (little- or big-endian) to UTF-8; an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian = false);

}  // namespace Korvane
