/*
 * Lists the printers found in a BlueZ inventory and opens one of them over RFCOMM. The listing
 * builds each id as a prefix plus the device address, and opening strips that prefix and parses
 * the rest, so both must keep the same form. Failures come back as texts for the user; the channel
 * query and the connect share one mapping from errno.
 */
#include "bluetooth_printers.hpp"

#include <algorithm>
#include <cerrno>

#include "bluetooth_texts.hpp"
#include "system_error.hpp"

namespace tavelo::print_agent {
namespace {

std::string rfcomm_failure_text(int error_number) {
  switch (error_number) {
    case EHOSTDOWN:
      return kPrinterOff;
    case ETIMEDOUT:
    case EHOSTUNREACH:
      return kOutOfRange;
    case EACCES:
    case EPERM:
    case EKEYREJECTED:
      return kNotPaired;
    case ECONNREFUSED:
    case ECONNRESET:
      return kRefused;
    case EPROTO:
      return kUnreadableAnswer;
    default:
      return "Tidak dapat menyambung ke printer: " + system_error_text(error_number) +
             ". Pastikan printer menyala dan sudah dipasangkan di Bluetooth.";
  }
}

}  // namespace

std::expected<std::vector<ThermalPrinter>, std::string> bluetooth_printers(
    const std::expected<BluezInventory, std::string>& inventory) {
  if (!inventory) return std::unexpected(inventory.error());
  // Must precede the power check: none_of is true for an empty list, so a machine without an
  // adapter would be told its adapter is off.
  if (inventory->adapters.empty()) return std::unexpected(kNoAdapter);
  // Matches a device to its own adapter, so with one adapter on and one off, only devices of the
  // first are listed.
  const auto powered = [&](const std::string& adapter) {
    return std::ranges::any_of(inventory->adapters, [&](const BluetoothAdapter& candidate) {
      return candidate.path == adapter && candidate.powered;
    });
  };
  if (std::ranges::none_of(inventory->adapters, &BluetoothAdapter::powered)) {
    return std::unexpected(kAdapterOff);
  }
  std::vector<ThermalPrinter> printers;
  for (const BluetoothDevice& device : inventory->devices) {
    if (!device.paired || !device.serial_port || !powered(device.adapter)) continue;
    // Such an address would yield an id that open_bluetooth_printer rejects.
    if (!parse_bluetooth_address(device.address)) continue;
    printers.push_back({.id = std::string(kBluetoothIdPrefix) + device.address,
                        .name = device.name.empty() ? device.address : device.name,
                        .connection = "Bluetooth"});
  }
  // An empty list is a success: an adapter is on, but no device qualifies.
  return printers;
}

bool is_bluetooth_printer_id(std::string_view printer_id) {
  return printer_id.starts_with(kBluetoothIdPrefix);
}

std::expected<OpenPrinter, std::string> open_bluetooth_printer(const ThermalPrinter& printer,
                                                               const BluetoothLink& link) {
  if (!is_bluetooth_printer_id(printer.id)) return std::unexpected("Printer tidak valid.");
  const auto address =
      parse_bluetooth_address(std::string_view(printer.id).substr(kBluetoothIdPrefix.size()));
  if (!address) return std::unexpected("Printer tidak valid.");
  // Two layers: the outer one holds an errno when the query failed, the inner one is empty when
  // the device names no serial port.
  const auto channel = link.serial_port_channel(*address);
  if (!channel) return std::unexpected(rfcomm_failure_text(channel.error()));
  if (!*channel) return std::unexpected(kNoSerialPort);
  auto connected = link.open_rfcomm(*address, **channel);
  if (!connected) return std::unexpected(rfcomm_failure_text(connected.error()));
  return OpenPrinter{.printer = printer, .device = std::move(*connected)};
}

}  // namespace tavelo::print_agent
