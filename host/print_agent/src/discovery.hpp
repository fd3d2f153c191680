#pragma once

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "print_agent/printer_types.hpp"

namespace tavelo::print_agent {

// Entry names in `directory` that look like printers, in the directory's order.
std::expected<std::vector<std::string>, std::string> list_printer_entries(
    const std::string& directory);

// Printers in `directory`, sorted by name (byte order, stable). `known_names` maps an
// entry name to the name its paired device reports; other entries get a name made from
// the entry itself.
std::expected<std::vector<ThermalPrinter>, std::string> discover_printers(
    const std::string& directory, const std::map<std::string, std::string>& known_names = {});

// With an id, the printer with exactly that id; without one (or empty), the only printer.
std::expected<ThermalPrinter, std::string> select_printer(
    const std::vector<ThermalPrinter>& printers, const std::optional<std::string>& printer_id);

}  // namespace tavelo::print_agent
