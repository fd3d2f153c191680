#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bluez_inventory.hpp"
#include "print_agent/printer_types.hpp"

namespace tavelo::print_agent {

// Where the kernel describes every tty; each bound rfcomm port publishes its remote device
// there ("<dir>/rfcomm0/address"), readable without root.
inline constexpr const char* kTtyClassDirectory = "/sys/class/tty";

// Entry name -> the remote device's address ("AA:BB:CC:DD:EE:FF") of the printer-like entries in
// `directory` whose tty in `tty_class_directory` names one. Empty when nothing is known; never
// fails.
std::map<std::string, std::string> bound_port_addresses(const std::string& directory,
                                                        const std::string& tty_class_directory);

// Entry name -> the paired Bluetooth device's own name, for the bound ports in `addresses`
// whose device is among `devices`.
std::map<std::string, std::string> paired_device_names(
    const std::map<std::string, std::string>& addresses,
    const std::vector<BluetoothDevice>& devices);

// The paired printers and the serial ports of `directory` as one list, sorted by name (byte
// order, stable, Bluetooth links before serial ports of the same name). A bound port whose
// remote device (per `addresses`) is one of the paired printers is left out: the printer is
// listed once, on its own RFCOMM link, which needs no serial-port group rights and asks the
// device for its channel instead of trusting the one the port was bound to.
std::vector<ThermalPrinter> merge_printer_roads(
    std::vector<ThermalPrinter> bluetooth, const std::vector<ThermalPrinter>& serial,
    const std::string& directory, const std::map<std::string, std::string>& addresses);

// The id of the paired printer that the bound port `port_id` (a path in `directory`) leads to,
// by the address the kernel published for it in `tty_class_directory`: a printer a shop chose
// by its port is found on its own link after the port left the list. nullopt for any other id.
std::optional<std::string> bound_printer_id(const std::string& port_id,
                                            const std::string& directory,
                                            const std::string& tty_class_directory);

}  // namespace tavelo::print_agent
