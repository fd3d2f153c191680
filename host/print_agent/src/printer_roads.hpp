#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "bluetooth_link.hpp"
#include "open_printer.hpp"
#include "print_agent/printer_types.hpp"

namespace tavelo::print_agent {

// Every printer the worker can reach, sorted by name (byte order, stable, Bluetooth links
// before serial ports of the same name): the paired devices BlueZ knows with the serial port
// profile, and the serial ports in `directory` (bound /dev/rfcommN ports, or pseudo-terminals in
// tests); a port bound to one of those paired devices is not listed a second time. Fails with the
// directory's system error, or, when no printer is found at all, with BlueZ's problem (not
// running, no adapter, adapter off) so the user learns why the list is empty.
std::expected<std::vector<ThermalPrinter>, std::string> discover_all_printers(
    const std::string& directory);

// The printer of that list with the id `printer_id`, as `select_printer` picks it; a bound port
// of `directory` that a paired printer's own link stands for in the list leads to that printer.
std::expected<ThermalPrinter, std::string> select_reachable_printer(
    const std::vector<ThermalPrinter>& printers, const std::optional<std::string>& printer_id,
    const std::string& directory);

// Opens a printer from that list on its own road.
std::expected<OpenPrinter, std::string> open_printer(const ThermalPrinter& printer,
                                                     const std::string& directory,
                                                     const BluetoothLink& link);

}  // namespace tavelo::print_agent
