#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "rfcomm_socket.hpp"
#include "serial_service.hpp"

namespace tavelo::print_agent {

// Asks the device's own SDP server for its serial port profile records, with every attribute,
// over an L2CAP link of the host's own (no root, no BlueZ daemon in between). The errno of the
// failure otherwise: the same values as an RFCOMM connect for a device that is off or out of
// range. Connecting gives up after 8 seconds; libbluetooth waits at most 20 for the answer.
std::expected<ServiceRecords, int> query_serial_port_records(const BluetoothAddress& address);

// The RFCOMM channel that the device's serial port profile record names, nothing when its answer
// names none, or the errno of the failure (EPROTO for an answer that libbluetooth cannot read
// without crashing). The query and the reading of its answer run in a child process: libbluetooth
// reads a device's answer with trust, and a few malformed bytes from a device make it crash.
std::expected<std::optional<std::uint8_t>, int> ask_serial_port_channel(
    const BluetoothAddress& address);

}  // namespace tavelo::print_agent
