/*
 * Turns an errno value into readable text with its number behind it.
 */
#include "system_error.hpp"

#include <system_error>

namespace tavelo::print_agent {

std::string system_error_text(int error_number) {
  return std::system_category().message(error_number) + " (os error " +
         std::to_string(error_number) + ")";
}

}  // namespace tavelo::print_agent
