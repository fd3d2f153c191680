#pragma once

// Form text (application/x-www-form-urlencoded): the bodies that OAuth clients post to the token
// endpoint, read strictly (RFC 6749 forbids a parameter more than once, and a malformed escape
// or an oversized form is refused rather than guessed at), and the query of a callback address.

#include <cstddef>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::http {

constexpr std::size_t kMaxOAuthFormBytes = 8192;
constexpr std::size_t kMaxOAuthFormFields = 32;

using OAuthForm = std::map<std::string, std::string, std::less<>>;

// Names and values percent-decoded ('+' is a space); fails with an English reason for the
// `error_description` of an "invalid_request" answer.
std::expected<OAuthForm, std::string> parse_oauth_form(std::string_view body);

// The first value of the parameter `name` in the form text `text`, percent-decoded ('+' is a
// space); nullopt when it is absent or its escapes are malformed.
std::optional<std::string> first_form_value(std::string_view text, std::string_view name);

}  // namespace tavelo::http
