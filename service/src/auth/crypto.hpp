#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tavelo::auth {

// Must run once before any other function here.
std::expected<void, std::string> init_crypto();

// Random version-4 UUID text (36 characters).
std::string new_uuid();

// Base64url without padding (RFC 4648 section 5).
std::string base64url(std::string_view bytes);

// Random URL-safe text carrying `bytes` random bytes.
std::string random_token(std::size_t bytes = 32);

// What is stored in place of a session token: hex BLAKE2b-256 of it.
std::string token_digest(std::string_view token);

// Argon2id (libsodium's crypto_pwhash_str, interactive limits).
std::expected<std::string, std::string> hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);

// Equal-time comparison for secrets of equal length.
bool same_secret(std::string_view a, std::string_view b);

// PKCE: whether `challenge` is the Base64url SHA-256 of `verifier` (RFC 7636, S256).
bool pkce_s256_matches(std::string_view verifier, std::string_view challenge);

}  // namespace tavelo::auth
