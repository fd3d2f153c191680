#pragma once

// Random ids and tokens, and the digest stored in a token's place: shared by sign-in and by
// the persistence that keeps sessions and stores.

#include <expected>
#include <string>
#include <string_view>

namespace tavelo {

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

}  // namespace tavelo
