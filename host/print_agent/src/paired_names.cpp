#include "paired_names.hpp"

#include <fstream>

#ifndef __APPLE__
#include "ascii_case.hpp"
#include "bluez_names.hpp"
#include "discovery.hpp"
#endif

namespace tavelo::print_agent {

#ifdef __APPLE__

// macOS names its serial entries after the paired device already.
std::map<std::string, std::string> paired_device_names(const std::string&) { return {}; }

#else

namespace {

// The kernel publishes the remote address of every bound rfcomm port.
std::string rfcomm_address(const std::string& entry) {
  std::ifstream file("/sys/class/tty/" + entry + "/address");
  std::string address;
  std::getline(file, address);
  return ascii_upper(address);
}

}  // namespace

std::map<std::string, std::string> paired_device_names(const std::string& directory) {
  // The kernel's view only describes the real device directory.
  if (directory != "/dev") return {};
  const auto entries = list_printer_entries(directory);
  if (!entries || entries->empty()) return {};
  std::map<std::string, std::string> addresses;
  for (const std::string& entry : *entries) {
    std::string address = rfcomm_address(entry);
    if (!address.empty()) addresses.emplace(entry, std::move(address));
  }
  if (addresses.empty()) return {};
  const std::map<std::string, std::string> bluez = bluez_device_names();
  std::map<std::string, std::string> names;
  for (const auto& [entry, address] : addresses) {
    if (const auto found = bluez.find(address); found != bluez.end()) {
      names.emplace(entry, found->second);
    }
  }
  return names;
}

#endif

}  // namespace tavelo::print_agent
