/*
 * Trims request text, counts its characters and brings an e-mail address to one comparable
 * spelling, or to nullopt when its form is refused.
 */
#include "text_fields.hpp"

namespace tavelo {

std::optional<std::string> normalized_email(std::string_view text) {
  auto email = trimmed(text);
  if (email.empty() || email.size() > 254) return std::nullopt;
  for (char& ch : email) {
    auto byte = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass, so non-ASCII letters stay in the address with their case unchanged.
    if (byte <= 0x20 || byte == 0x7f || ch == '<' || ch == '>' || ch == '"' || ch == ',') {
      return std::nullopt;
    }
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
    return std::nullopt;
  }
  auto domain = email.substr(at + 1);
  auto dot = domain.find('.');
  if (dot == std::string::npos || dot == 0 || domain.back() == '.') return std::nullopt;
  return email;
}

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace tavelo
