// UTF-8 / UTF-16 conversion with replacement of malformed sequences.
#include "framework/save/text_encoding.h"

#include <cstdint>

namespace Korvane {
namespace {

// Converts text between UTF-8 and UTF-16 without ever failing: whatever cannot be decoded becomes
// the replacement character. Utf8ToUtf16Le pulls code points through NextCodePoint and writes them
// as 16-bit units. Utf16ToUtf8 joins surrogate pairs and hands each code point to AppendUtf8. No
// state is kept between calls, so a sequence split over two inputs is malformed in both.
constexpr char32_t kReplacement = 0xFFFD;

// Low byte first whatever the host's byte order: 0x20AC goes out as AC 20.
void PutUnit(std::string& out, std::uint16_t unit) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

}  // namespace

// Writes one to four bytes, so U+20AC becomes E2 82 AC. The value is not checked: callers must
// keep out surrogates and anything above 0x10FFFF.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Decodes one code point at `i` (advancing it); malformed or overlong forms give U+FFFD
// and consume one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // C0 and C1 could only start overlong forms, and F5 and up would exceed 0x10FFFF, so they count
  // as malformed along with stray continuation bytes.
  const int more = b0 >= 0xC2 && b0 <= 0xDF ? 1 : b0 >= 0xE0 && b0 <= 0xEF ? 2 : b0 >= 0xF0 && b0 <= 0xF4 ? 3 : -1;
  if (more < 0 || i + static_cast<std::size_t>(more) >= s.size()) {
    ++i;
    return kReplacement;
  }
  char32_t cp = b0 & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is consumed, so E2 82 41 gives two replacements and then keeps the 'A'.
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  const char32_t minimum = more == 1 ? 0x80 : more == 2 ? 0x800 : 0x10000;
  // E0 80 80 has the right shape but decodes to 0, below the three-byte minimum of 0x800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<std::size_t>(more) + 1;
  return cp;
}

}  // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    // U+1F600 leaves 0xF600 after the subtraction: the top ten bits give D83D, the low ten DE00.
    if (cp >= 0x10000) {
      PutUnit(out, static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      PutUnit(out, static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      PutUnit(out, static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view utf16, bool bigEndian) {
  auto unit = [&](std::size_t k) -> std::uint16_t {
    const auto a = static_cast<unsigned char>(utf16[2 * k]), b = static_cast<unsigned char>(utf16[2 * k + 1]);
    return static_cast<std::uint16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  const std::size_t units = utf16.size() / 2;
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t k = 0; k < units; ++k) {
    const std::uint16_t u = unit(k);
    // A high surrogate counts only with a low one right after it; the extra increment then steps
    // over that second unit.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (utf16.size() % 2 != 0) AppendUtf8(out, kReplacement);
  return out;
}

}  // namespace Korvane
