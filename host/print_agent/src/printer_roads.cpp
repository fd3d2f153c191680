/*
 * Joins the two ways to a printer, BlueZ's paired devices and serial ports, into one list, and
 * picks and opens printers from it. A printer's id carries the choice: its form decides which way
 * it is opened. Discovery leaves out a port bound to a listed paired printer, so selection
 * translates such a port's id to that printer's.
 */
#include "printer_roads.hpp"

#include "bluetooth_printers.hpp"
#include "bluez_inventory.hpp"
#include "bound_ports.hpp"
#include "discovery.hpp"
#include "serial_device.hpp"

namespace tavelo::print_agent {

std::expected<std::vector<ThermalPrinter>, std::string> discover_all_printers(
    const std::string& directory) {
  const auto inventory = ask_bluez();
  const std::vector<BluetoothDevice> no_devices;
  // The kernel's view only describes the real device directory, never a test's.
  const auto addresses = directory == "/dev" ? bound_port_addresses(directory, kTtyClassDirectory)
                                             : std::map<std::string, std::string>{};
  auto serial = discover_printers(
      directory, paired_device_names(addresses, inventory ? inventory->devices : no_devices));
  // A directory that cannot be read fails the whole search, even when BlueZ has printers to offer.
  if (!serial) return std::unexpected(serial.error());
  auto bluetooth = bluetooth_printers(inventory);
  if (!bluetooth) {
    // Trouble with BlueZ is reported only when there are no serial printers; otherwise it is
    // hidden and the ports are listed alone.
    if (serial->empty()) return std::unexpected(bluetooth.error());
    return serial;
  }
  return merge_printer_roads(std::move(*bluetooth), *serial, directory, addresses);
}

std::expected<ThermalPrinter, std::string> select_reachable_printer(
    const std::vector<ThermalPrinter>& printers, const std::optional<std::string>& printer_id,
    const std::string& directory) {
  auto selected = select_printer(printers, printer_id);
  // As in discovery, only the real device directory has the kernel's view of its ports.
  if (selected || !printer_id || directory != "/dev") return selected;
  // Reached only when the id is not in the list, as with a saved port id whose printer is now
  // listed under its Bluetooth link.
  const auto linked = bound_printer_id(*printer_id, directory, kTtyClassDirectory);
  if (!linked) return selected;
  auto found = select_printer(printers, *linked);
  // If the linked printer is not listed either, the error for the id the caller asked for is
  // returned.
  return found ? found : selected;
}

std::expected<OpenPrinter, std::string> open_printer(const ThermalPrinter& printer,
                                                     const std::string& directory,
                                                     const BluetoothLink& link) {
  if (is_bluetooth_printer_id(printer.id)) return open_bluetooth_printer(printer, link);
  return open_backend(printer, directory);
}

}  // namespace tavelo::print_agent
