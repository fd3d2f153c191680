#pragma once

#include <map>
#include <string>

namespace tavelo::print_agent {

// Entry name -> the paired Bluetooth device's own name, for the serial ports in `directory`
// whose device the system can name. Empty when nothing is known; never fails.
std::map<std::string, std::string> paired_device_names(const std::string& directory);

}  // namespace tavelo::print_agent
