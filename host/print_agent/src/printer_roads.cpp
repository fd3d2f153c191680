#include "printer_roads.hpp"

#include <algorithm>

#include "bluetooth_printers.hpp"
#include "bluez_inventory.hpp"
#include "discovery.hpp"
#include "paired_names.hpp"
#include "serial_device.hpp"

namespace tavelo::print_agent {

std::expected<std::vector<ThermalPrinter>, std::string> discover_all_printers(
    const std::string& directory) {
  const auto inventory = ask_bluez();
  const std::vector<BluetoothDevice> no_devices;
  auto serial = discover_printers(
      directory, paired_device_names(directory, inventory ? inventory->devices : no_devices));
  if (!serial) return std::unexpected(serial.error());
  auto bluetooth = bluetooth_printers(inventory);
  if (!bluetooth) {
    if (serial->empty()) return std::unexpected(bluetooth.error());
    return serial;
  }
  std::vector<ThermalPrinter> printers = std::move(*bluetooth);
  printers.insert(printers.end(), serial->begin(), serial->end());
  std::ranges::stable_sort(printers, {}, &ThermalPrinter::name);
  return printers;
}

std::expected<OpenPrinter, std::string> open_printer(const ThermalPrinter& printer,
                                                     const std::string& directory,
                                                     const RfcommOpener& open_rfcomm) {
  if (is_bluetooth_printer_id(printer.id)) return open_bluetooth_printer(printer, open_rfcomm);
  return open_backend(printer, directory);
}

}  // namespace tavelo::print_agent
