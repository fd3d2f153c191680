#pragma once

#include <glib.h>

#include <map>
#include <string>

namespace tavelo::print_agent {

// Device address (upper case, "AA:BB:CC:DD:EE:FF") -> name, from BlueZ's answer to
// org.freedesktop.DBus.ObjectManager.GetManagedObjects (type "(a{oa{sa{sv}}})").
// A device's alias is what the system shows the user; its name is the fallback.
std::map<std::string, std::string> bluez_names_from_managed_objects(GVariant* answer);

// Asks BlueZ on the system bus; empty when the bus or BlueZ does not answer promptly.
std::map<std::string, std::string> bluez_device_names();

}  // namespace tavelo::print_agent
