/*
 * Links serial port entries to the Bluetooth devices behind them and uses that to list a printer
 * once. bound_port_addresses reads the device address the kernel publishes for each entry, and its
 * map feeds both paired_device_names and merge_printer_roads. bound_printer_id goes from a single
 * stored port id to the matching Bluetooth id without needing the lists. Addresses are compared as
 * exact strings, so they must be in upper case on both sides.
 */
#include "bound_ports.hpp"

#include <algorithm>
#include <fstream>

#include "ascii_case.hpp"
#include "bluetooth_printers.hpp"
#include "discovery.hpp"
#include "serial_names.hpp"

namespace tavelo::print_agent {
namespace {

// The kernel writes the address in lower case, most significant byte first, then a newline.
std::string published_address(const std::string& tty_class_directory, const std::string& entry) {
  // If the file is missing or unreadable, getline leaves the string empty, so callers see an empty
  // address instead of an error.
  std::ifstream file(tty_class_directory + "/" + entry + "/address");
  std::string address;
  std::getline(file, address);
  return ascii_upper(address);
}

}  // namespace

std::map<std::string, std::string> bound_port_addresses(const std::string& directory,
                                                        const std::string& tty_class_directory) {
  // A directory that cannot be listed counts as having no bound ports; the error text is dropped.
  const auto entries = list_printer_entries(directory);
  if (!entries) return {};
  std::map<std::string, std::string> addresses;
  for (const std::string& entry : *entries) {
    std::string address = published_address(tty_class_directory, entry);
    // Entries without a parsable address, such as those with no address file, are left out of the
    // map.
    if (parse_bluetooth_address(address)) addresses.emplace(entry, std::move(address));
  }
  return addresses;
}

std::map<std::string, std::string> paired_device_names(
    const std::map<std::string, std::string>& addresses,
    const std::vector<BluetoothDevice>& devices) {
  std::map<std::string, std::string> names;
  for (const auto& [entry, address] : addresses) {
    // Exact match: published_address and device_from both produce upper case.
    const auto device = std::ranges::find(devices, address, &BluetoothDevice::address);
    if (device != devices.end() && !device->name.empty()) names.emplace(entry, device->name);
  }
  return names;
}

std::vector<ThermalPrinter> merge_printer_roads(
    std::vector<ThermalPrinter> bluetooth, const std::vector<ThermalPrinter>& serial,
    const std::string& directory, const std::map<std::string, std::string>& addresses) {
  // Looks in `bluetooth` by reference, so the duplicates must be collected before that vector is
  // moved from below.
  const auto is_paired_printer = [&](const std::string& address) {
    const std::string id = std::string(kBluetoothIdPrefix) + address;
    return std::ranges::find(bluetooth, id, &ThermalPrinter::id) != bluetooth.end();
  };
  std::vector<std::string> duplicate_ids;
  for (const auto& [entry, address] : addresses) {
    // Rebuilds the id in the form discover_printers uses. With directory "/dev", an entry
    // "rfcomm0" whose address belongs to a listed Bluetooth printer gives "/dev/rfcomm0", and the
    // serial printer with that id is then skipped.
    if (is_paired_printer(address)) duplicate_ids.push_back(directory + "/" + entry);
  }
  std::vector<ThermalPrinter> printers = std::move(bluetooth);
  for (const ThermalPrinter& port : serial) {
    if (std::ranges::find(duplicate_ids, port.id) == duplicate_ids.end()) printers.push_back(port);
  }
  // Bluetooth printers were put in first, and a stable sort keeps them ahead of serial ports with
  // an equal name.
  std::ranges::stable_sort(printers, {}, &ThermalPrinter::name);
  return printers;
}

// For example, "/dev/rfcomm0" in "/dev" gives the entry "rfcomm0"; if its published address is
// aa:bb:cc:dd:ee:ff, the result is "bluetooth:AA:BB:CC:DD:EE:FF". It does not check that the
// device is still paired.
std::optional<std::string> bound_printer_id(const std::string& port_id,
                                            const std::string& directory,
                                            const std::string& tty_class_directory) {
  const std::string prefix = directory + "/";
  if (!port_id.starts_with(prefix)) return std::nullopt;
  const std::string entry = port_id.substr(prefix.size());
  // The same name filter as in list_printer_entries, applied before the entry becomes part of a
  // file path.
  if (!platform_names::is_thermal_serial_name(entry)) return std::nullopt;
  std::string address = published_address(tty_class_directory, entry);
  if (!parse_bluetooth_address(address)) return std::nullopt;
  return std::string(kBluetoothIdPrefix) + address;
}

}  // namespace tavelo::print_agent
