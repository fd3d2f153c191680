#pragma once

#include <expected>
#include <string>

#include "print_agent/printer_types.hpp"
#include "unique_fd.hpp"

namespace tavelo::print_agent {

// A printer's serial device, open for exclusive use, raw 8N1 at 9600 baud, blocking writes.
struct OpenPrinter {
  ThermalPrinter printer;
  UniqueFd device;
};

// Whether `printer_id` names a printer-like entry directly inside `directory`. Anything else is
// refused before a device is touched.
bool is_printer_path(const std::string& printer_id, const std::string& directory);

// Opens and configures the printer's device: four attempts, 350 ms apart.
std::expected<OpenPrinter, std::string> open_backend(const ThermalPrinter& printer,
                                                     const std::string& directory);

}  // namespace tavelo::print_agent
