#pragma once

#include <expected>
#include <string>
#include <vector>

#include "bluetooth_link.hpp"
#include "bluez_inventory.hpp"
#include "open_printer.hpp"
#include "print_agent/printer_types.hpp"

namespace tavelo::print_agent {

// Ids of printers reached over their own RFCOMM link: this prefix and the device's address,
// e.g. "bluetooth:AA:BB:CC:DD:EE:FF".
inline constexpr std::string_view kBluetoothIdPrefix = "bluetooth:";

// The paired devices that offer the serial port profile on a powered adapter, unsorted. When
// BlueZ cannot offer any (not running, no adapter, every adapter off, an unusable answer) the
// message that says so.
std::expected<std::vector<ThermalPrinter>, std::string> bluetooth_printers(
    const std::expected<BluezInventory, std::string>& inventory);

bool is_bluetooth_printer_id(std::string_view printer_id);

// Connects to the printer's serial port profile on the channel the device names for it. Failures
// are worded for the user: printer off, out of range, not paired, refused, no serial port
// profile offered.
std::expected<OpenPrinter, std::string> open_bluetooth_printer(const ThermalPrinter& printer,
                                                               const BluetoothLink& link);

}  // namespace tavelo::print_agent
