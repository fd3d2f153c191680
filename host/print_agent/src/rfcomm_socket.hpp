#pragma once

#include <bluetooth/bluetooth.h>

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string_view>

#include "unique_fd.hpp"

namespace tavelo::print_agent {

// A device address in the order it is written: "AA:BB:CC:DD:EE:FF" -> {0xAA, ..., 0xFF}.
using BluetoothAddress = std::array<std::uint8_t, 6>;

// Exactly six two-digit hexadecimal groups separated by colons; anything else is nothing.
std::optional<BluetoothAddress> parse_bluetooth_address(std::string_view text);

// The address as the system's Bluetooth calls take it, least significant byte first.
bdaddr_t to_bdaddr(const BluetoothAddress& address);

// Opens a connected stream to the device's RFCOMM channel, in blocking mode; the errno of the
// failure otherwise. The worker takes this as a parameter so that tests can hand it one end of
// a socket pair.
using RfcommOpener =
    std::function<std::expected<UniqueFd, int>(const BluetoothAddress&, std::uint8_t channel)>;

// The system's RFCOMM socket: no root, no bound port and no group rights needed. Connecting
// gives up after 8 seconds and a write that the link does not take within 10 seconds fails,
// so a printer that vanishes never holds the worker beyond its callers' wait.
std::expected<UniqueFd, int> open_rfcomm_socket(const BluetoothAddress& address,
                                                std::uint8_t channel);

}  // namespace tavelo::print_agent
