#pragma once

// Texts as requests carry them, read the same way by every route.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// The address trimmed and lower-cased when it has the form of an e-mail address.
std::optional<std::string> normalized_email(std::string_view text);

// Trims ASCII white space at both ends.
std::string trimmed(std::string_view text);

// Counts characters (UTF-8 code points), not bytes.
std::size_t utf8_length(std::string_view text);

}  // namespace tavelo
