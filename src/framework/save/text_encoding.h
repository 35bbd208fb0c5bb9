// UTF-8 <-> UTF-16LE conversion for texts that .NET code exchanges as UTF-16 (the
// encrypted texts, text files with a UTF-16 byte-order mark). Malformed input becomes
// U+FFFD, as the .NET encoders do.
#pragma once

#include <string>
#include <string_view>

namespace Korvane {

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// UTF-8 text to UTF-16 code units, as little-endian bytes.
std::string Utf8ToUtf16Le(std::string_view utf8);
// UTF-16 bytes (little- or big-endian) to UTF-8; an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian = false);

}  // namespace Korvane
