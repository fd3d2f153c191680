#pragma once

#include <expected>
#include <string>

#include "open_printer.hpp"

namespace tavelo::print_agent {

// Whether `printer_id` names a printer-like entry directly inside `directory`. Anything else is
// refused before a device is touched.
bool is_printer_path(const std::string& printer_id, const std::string& directory);

// Opens the printer's serial device for exclusive use, raw 8N1 at 9600 baud, blocking writes:
// four attempts, 350 ms apart.
std::expected<OpenPrinter, std::string> open_backend(const ThermalPrinter& printer,
                                                     const std::string& directory);

}  // namespace tavelo::print_agent
