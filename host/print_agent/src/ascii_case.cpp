/*
 * Folds a copy byte by byte by comparing with fixed letter ranges, so the result does not depend
 * on the process locale.
 */
#include "ascii_case.hpp"

namespace tavelo::print_agent {

std::string ascii_lower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string ascii_upper(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

}  // namespace tavelo::print_agent
