#pragma once

#include "print_agent/printer_types.hpp"
#include "unique_fd.hpp"

namespace tavelo::print_agent {

// The worker's connection: the printer it was opened for and a descriptor in blocking mode that
// takes the receipt's bytes, a configured serial device or a connected RFCOMM socket.
struct OpenPrinter {
  ThermalPrinter printer;
  UniqueFd device;
};

}  // namespace tavelo::print_agent
