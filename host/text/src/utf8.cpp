/*
 * Walks a byte string one UTF-8 sequence at a time, either to repair it or to test it. Both public
 * functions loop over the same classifier, sequence_length, and drop what it measured from the
 * front of their view. The loops are sure to end because a rejected sequence still reports a
 * prefix of at least one byte.
 */
#include "text/utf8.hpp"

namespace tavelo::text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at the start of bytes; 0 when it is not well formed,
// with `valid_prefix` set to how many bytes form the maximal subpart to replace.
std::size_t sequence_length(std::string_view bytes, std::size_t& valid_prefix) {
  // Callers must pass a non-empty view, since the first byte is read unchecked.
  const auto lead = static_cast<unsigned char>(bytes[0]);
  valid_prefix = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Four leads narrow the second byte's range: E0 and F0 would otherwise admit overlong forms,
    // ED surrogates, and F4 values above U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return 0;
    const auto c = static_cast<unsigned char>(bytes[i]);
    const bool in_range = i == 1 ? (c >= low && c <= high) : is_continuation(c);
    if (!in_range) return 0;
    // E2 82 41 stops at 41 with valid_prefix 2, so one replacement covers E2 82 and 41 is read
    // afresh.
    valid_prefix = i + 1;
  }
  return length;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t valid_prefix = 0;
    const std::size_t length = sequence_length(bytes, valid_prefix);
    if (length == 0) {
      out += kReplacement;
      bytes.remove_prefix(valid_prefix);
    } else {
      out += bytes.substr(0, length);
      bytes.remove_prefix(length);
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t valid_prefix = 0;
    const std::size_t length = sequence_length(bytes, valid_prefix);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace tavelo::text
