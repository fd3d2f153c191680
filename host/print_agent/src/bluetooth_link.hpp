#pragma once

#include <expected>
#include <functional>

#include "rfcomm_socket.hpp"
#include "sdp_query.hpp"
#include "serial_service.hpp"

namespace tavelo::print_agent {

// The RFCOMM channel of the device's serial port profile, nothing when the device names none,
// or the errno of the failure.
using ChannelQuery =
    std::function<std::expected<std::optional<std::uint8_t>, int>(const BluetoothAddress&)>;

// How the worker reaches a paired printer: it asks the device which RFCOMM channel serves the
// serial port profile, then connects to that channel. Tests replace both with stand-ins for the
// radio (records built in memory and read by serial_port_channel, one end of a socket pair).
struct BluetoothLink {
  ChannelQuery serial_port_channel = ask_serial_port_channel;
  RfcommOpener open_rfcomm = open_rfcomm_socket;
};

}  // namespace tavelo::print_agent
