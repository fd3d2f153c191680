#pragma once

#include <expected>
#include <string>
#include <string_view>

// init_crypto (tokens.hpp) must have run before any of these.
namespace tavelo::auth {

// Argon2id (libsodium's crypto_pwhash_str, interactive limits).
std::expected<std::string, std::string> hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);

// Equal-time comparison for secrets of equal length.
bool same_secret(std::string_view a, std::string_view b);

// PKCE: whether `challenge` is the Base64url SHA-256 of `verifier` (RFC 7636, S256).
bool pkce_s256_matches(std::string_view verifier, std::string_view challenge);

}  // namespace tavelo::auth
