// Cookie headers: the first line of the input names the cookie, the rest is the header. A
// value found is always the text after "name=" in one of the header's pairs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/cookie_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto newline = input.find('\n');
  auto name = input.substr(0, newline);
  auto header = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);
  for (auto cookie : {name, std::string_view("better-auth.session_token")}) {
    auto value = tavelo::http::cookie_value(header, cookie);
    if (value && header.find(std::string(cookie) + "=" + *value) == std::string_view::npos) {
      std::abort();
    }
  }
  return 0;
}
