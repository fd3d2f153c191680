/*
 * Draws ids and tokens from libsodium's random source and writes bytes as text: hex for UUIDs and
 * digests, unpadded base64url for tokens. A digest is taken over the token's text, not over the
 * bytes it encodes, and uses no key, so equal tokens give equal digests.
 */
#include "tokens.hpp"

#include <sodium.h>

#include <array>

namespace tavelo {

std::expected<void, std::string> init_crypto() {
  if (sodium_init() < 0) return std::unexpected("libsodium failed to initialise");
  return {};
}

std::string new_uuid() {
  std::array<unsigned char, 16> b{};
  randombytes_buf(b.data(), b.size());
  // Sets the version nibble to 4 and the variant bits to 10, which leaves 122 random bits: 0xab in
  // byte 6 becomes 0x4b.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0f]);
  }
  return out;
}

std::string base64url(std::string_view bytes) {
  // The encoded length counts the closing NUL; the resize below drops it.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::string random_token(std::size_t bytes) {
  std::string raw(bytes, '\0');
  randombytes_buf(raw.data(), raw.size());
  return base64url(raw);
}

std::string token_digest(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                     0);
  // Two digits a byte and the NUL that sodium_bin2hex writes, which pop_back removes.
  std::string hex(digest.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  hex.pop_back();
  return hex;
}

}  // namespace tavelo
