#include "paired_names.hpp"

#include <algorithm>
#include <fstream>

#include "ascii_case.hpp"
#include "discovery.hpp"

namespace tavelo::print_agent {
namespace {

// The kernel publishes the remote address of every bound rfcomm port.
std::string rfcomm_address(const std::string& entry) {
  std::ifstream file("/sys/class/tty/" + entry + "/address");
  std::string address;
  std::getline(file, address);
  return ascii_upper(address);
}

}  // namespace

std::map<std::string, std::string> paired_device_names(
    const std::string& directory, const std::vector<BluetoothDevice>& devices) {
  // The kernel's view only describes the real device directory.
  if (directory != "/dev" || devices.empty()) return {};
  const auto entries = list_printer_entries(directory);
  if (!entries) return {};
  std::map<std::string, std::string> names;
  for (const std::string& entry : *entries) {
    const std::string address = rfcomm_address(entry);
    if (address.empty()) continue;
    const auto device = std::ranges::find(devices, address, &BluetoothDevice::address);
    if (device != devices.end() && !device->name.empty()) names.emplace(entry, device->name);
  }
  return names;
}

}  // namespace tavelo::print_agent
