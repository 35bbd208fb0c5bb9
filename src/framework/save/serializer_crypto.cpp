// Serializer's Encrypt / Decrypt pair on OpenSSL's libcrypto. Native builds only: the
// browser build has no libcrypto and leaves both out (no save path uses them).
#ifndef __EMSCRIPTEN__

#include <openssl/evp.h>

#include <memory>

#include "framework/save/serializer.h"
#include "framework/save/text_encoding.h"
#include "platform/log.h"

namespace Korvane {
namespace {

// The fixed salt of the key derivation. It is part of every cipher text's format:
// another salt cannot decrypt texts made with this one.
constexpr unsigned char kSalt[13] = {'U', 'n', 'p', 'a', 'r', 'k', '.', 'S', 'a', 'l', 't', '.', '1'};
constexpr int kIterations = 1000;

// Key (32 bytes) then IV (16 bytes): the first 48 bytes of PBKDF2-HMAC-SHA1 output,
// as .NET's Rfc2898DeriveBytes hands them out by GetBytes(32) then GetBytes(16).
struct KeyAndIv {
  unsigned char bytes[48];
};

KeyAndIv Derive(std::string_view password) {
  KeyAndIv out{};
  PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), kSalt, sizeof kSalt, kIterations,
                         sizeof out.bytes, out.bytes);
  return out;
}

// AES-256-CBC with PKCS#7 padding; nothing when decryption finds bad padding.
std::optional<std::string> Crypt(std::string_view input, std::string_view password, bool encrypt) {
  const KeyAndIv k = Derive(password);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.bytes, k.bytes + 32, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* buffer = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), buffer, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), buffer + written, &last) != 1)
    return std::nullopt;
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 0x3F] : '=';
  }
  return out;
}

// Strict Base64 as .NET reads it: whitespace ignored, padding only at the end.
std::optional<std::string> FromBase64(std::string_view text) {
  std::string digits;
  for (const char c : text)
    if (c != '\t' && c != '\r' && c != '\n') digits += c;
  if (digits.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    std::uint32_t v = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = digits[i + k];
      int d = 0;
      if (c == '=') {
        if (i + 4 != digits.size() || k < 2) return std::nullopt;
        ++padding;
      } else {
        if (padding > 0) return std::nullopt;
        const char* at = std::char_traits<char>::find(kBase64, 64, c);
        if (at == nullptr) return std::nullopt;
        d = static_cast<int>(at - kBase64);
      }
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    for (int k = 0; k < 3 - padding; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 0xFF);
  }
  return out;
}

}  // namespace

std::string Serializer::Encrypt(std::string_view clearText, std::string_view encryptionKey) {
  const std::optional<std::string> cipher = Crypt(Utf8ToUtf16Le(clearText), encryptionKey, true);
  return cipher ? ToBase64(*cipher) : std::string();
}

std::optional<std::string> Serializer::Decrypt(std::string_view cipherText, std::string_view encryptionKey) {
  std::string text(cipherText);
  for (char& c : text)
    if (c == ' ') c = '+';
  const std::optional<std::string> bytes = FromBase64(text);
  if (!bytes) {
    engine::Log::Error("[Serializer]: Decrypt: the text is not Base64");
    return std::nullopt;
  }
  const std::optional<std::string> clear = Crypt(*bytes, encryptionKey, false);
  if (!clear) {
    engine::Log::Error("[Serializer]: Decrypt: the text does not decrypt with this key");
    return std::nullopt;
  }
  return Utf16ToUtf8(*clear);
}

}  // namespace Korvane

#endif  // __EMSCRIPTEN__
