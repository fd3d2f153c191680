#pragma once

// The form bodies (application/x-www-form-urlencoded) that OAuth clients post to the token
// endpoint, read strictly: RFC 6749 forbids a parameter more than once, and a malformed escape
// or an oversized form is refused rather than guessed at.

#include <cstddef>
#include <expected>
#include <map>
#include <string>
#include <string_view>

namespace tavelo::http {

constexpr std::size_t kMaxOAuthFormBytes = 8192;
constexpr std::size_t kMaxOAuthFormFields = 32;

using OAuthForm = std::map<std::string, std::string, std::less<>>;

// Names and values percent-decoded ('+' is a space); fails with an English reason for the
// `error_description` of an "invalid_request" answer.
std::expected<OAuthForm, std::string> parse_oauth_form(std::string_view body);

}  // namespace tavelo::http
