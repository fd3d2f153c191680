/*
 * Percent-encodes a text byte by byte, so "é" in UTF-8 becomes %C3%A9.
 */
#include "query_escape.hpp"

namespace tavelo {
namespace {

bool stays(char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
    return true;
  }
  return std::string_view("-_.!~*'()").find(ch) != std::string_view::npos;
}

}  // namespace

std::string query_escape(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    if (stays(ch)) {
      out.push_back(ch);
      continue;
    }
    // Where char is signed, a byte above 0x7f is negative, and shifting it unconverted would index
    // outside kHex.
    auto byte = static_cast<unsigned char>(ch);
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0f]);
  }
  return out;
}

}  // namespace tavelo
