#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tavelo::auth {

// Must run once before any other function here.
std::expected<void, std::string> init_crypto();

// Random version-4 UUID text (36 characters).
std::string new_uuid();

// Random URL-safe text carrying `bytes` random bytes.
std::string random_token(std::size_t bytes = 32);

// What is stored in place of a session token: hex BLAKE2b-256 of it.
std::string token_digest(std::string_view token);

// Argon2id (libsodium's crypto_pwhash_str, interactive limits).
std::expected<std::string, std::string> hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);

// Equal-time comparison for secrets of equal length.
bool same_secret(std::string_view a, std::string_view b);

}  // namespace tavelo::auth
