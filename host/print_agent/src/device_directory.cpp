/*
 * Picks the serial device directory, treating an empty variable as unset and dropping trailing
 * slashes, so "/tmp/x//" becomes "/tmp/x" and "/" stays.
 */
#include "device_directory.hpp"

#include <cstdlib>

namespace tavelo::print_agent {

std::string device_directory() {
  const char* configured = std::getenv("TAVELO_DEVICE_DIR");
  std::string directory = configured != nullptr && *configured != '\0' ? configured : "/dev";
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

}  // namespace tavelo::print_agent
