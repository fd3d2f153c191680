#pragma once

#include <glib.h>

#include <expected>
#include <string>
#include <vector>

namespace tavelo::print_agent {

// The serial port profile, which receipt printers offer for raw ESC/POS bytes.
inline constexpr const char* kSerialPortProfile = "00001101-0000-1000-8000-00805f9b34fb";

struct BluetoothAdapter {
  std::string path;
  bool powered = false;
};

struct BluetoothDevice {
  std::string address;  // upper case, "AA:BB:CC:DD:EE:FF"
  std::string name;     // the alias the system shows the user, else the device's own name
  std::string adapter;  // object path of the adapter it belongs to
  bool paired = false;
  bool serial_port = false;  // offers the serial port profile
};

struct BluezInventory {
  std::vector<BluetoothAdapter> adapters;
  std::vector<BluetoothDevice> devices;
};

// What BlueZ's answer to org.freedesktop.DBus.ObjectManager.GetManagedObjects (type
// "(a{oa{sa{sv}}})") says about adapters and devices. A property of an unexpected type counts
// as absent; an answer of another type is refused with the message shown to the user.
std::expected<BluezInventory, std::string> inventory_from_managed_objects(GVariant* answer);

// Asks BlueZ on the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the system's socket) through a
// connection of its own, closed again before returning. Fails with the message shown to the
// user when the bus or BlueZ does not answer promptly.
std::expected<BluezInventory, std::string> ask_bluez();

}  // namespace tavelo::print_agent
