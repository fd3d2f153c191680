#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelo::http {

// The value of the first cookie called `name` in one Cookie header ("a=1; b=2").
std::optional<std::string> cookie_value(std::string_view header, std::string_view name);

}  // namespace tavelo::http
