#pragma once

#include <string>
#include <string_view>

// Which directory entries look like receipt printers, and the names shown for them.
// Both platform rule sets are always compiled so each can be tested anywhere; the active
// one is chosen at compile time.
namespace tavelo::print_agent {

namespace macos {
// "cu." outgoing serial devices whose name hints at a printer.
bool is_thermal_serial_name(std::string_view entry);
// "cu.BlueToothPrinter" -> "Blue Tooth Printer".
std::string display_name(std::string_view entry);
}  // namespace macos

namespace linux_rfcomm {
// Bluetooth serial ports bound with rfcomm: "rfcomm" followed by the port number.
bool is_thermal_serial_name(std::string_view entry);
// Shown when the paired device's own name is unknown: "rfcomm0" -> "Printer Bluetooth (rfcomm0)".
std::string display_name(std::string_view entry);
}  // namespace linux_rfcomm

#ifdef __APPLE__
namespace platform_names = macos;
#else
namespace platform_names = linux_rfcomm;
#endif

}  // namespace tavelo::print_agent
