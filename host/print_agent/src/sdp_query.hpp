#pragma once

#include <expected>

#include "rfcomm_socket.hpp"
#include "serial_service.hpp"

namespace tavelo::print_agent {

// Asks the device's own SDP server for its serial port profile records, with every attribute,
// over an L2CAP link of the host's own (no root, no BlueZ daemon in between). The errno of the
// failure otherwise: the same values as an RFCOMM connect for a device that is off or out of
// range. Connecting gives up after 8 seconds; libbluetooth waits at most 20 for the answer.
std::expected<ServiceRecords, int> query_serial_port_records(const BluetoothAddress& address);

}  // namespace tavelo::print_agent
