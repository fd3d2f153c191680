/*
 * Hashes and verifies passwords through libsodium and compares secrets in equal time, a comparison
 * that the PKCE check uses too.
 */
#include "auth/crypto.hpp"

#include <sodium.h>

#include <array>

#include "tokens.hpp"

namespace tavelo::auth {

bool pkce_s256_matches(std::string_view verifier, std::string_view challenge) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  auto expected = base64url({reinterpret_cast<const char*>(digest.data()), digest.size()});
  return same_secret(expected, challenge);
}

std::expected<std::string, std::string> hash_password(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(),
                            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::unexpected("password hashing ran out of memory");
  }
  // The array is filled up with zeros, so building the string from the pointer stops at the first
  // one and drops the unused tail.
  return std::string(out.data());
}

bool verify_password(const std::string& stored_hash, std::string_view password) {
  // The salt and limits are read from the stored hash, so hashes made with other limits still
  // verify.
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

bool same_secret(std::string_view a, std::string_view b) {
  // The sizes must match first, because sodium_memcmp reads the same number of bytes from both.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tavelo::auth
