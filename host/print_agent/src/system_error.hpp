#pragma once

#include <string>

namespace tavelo::print_agent {

// The operating system's description of an errno value and its number,
// e.g. "No such file or directory (os error 2)".
std::string system_error_text(int error_number);

}  // namespace tavelo::print_agent
