#pragma once

// Numeric network addresses as texts, so that two spellings of one address compare equal.

#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// The canonical text of an IPv4 or IPv6 address ("::ffff:192.0.2.1" becomes "192.0.2.1",
// "0:0::1" becomes "::1"); nullopt when `text` is not a numeric address.
std::optional<std::string> canonical_address(std::string_view text);

}  // namespace tavelo
