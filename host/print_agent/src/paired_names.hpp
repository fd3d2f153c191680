#pragma once

#include <map>
#include <string>
#include <vector>

#include "bluez_inventory.hpp"

namespace tavelo::print_agent {

// Entry name -> the paired Bluetooth device's own name, for the bound serial ports in
// `directory` whose device is among `devices`. Empty when nothing is known; never fails.
std::map<std::string, std::string> paired_device_names(const std::string& directory,
                                                       const std::vector<BluetoothDevice>& devices);

}  // namespace tavelo::print_agent
