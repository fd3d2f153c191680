#pragma once

#include <expected>
#include <functional>

#include "rfcomm_socket.hpp"
#include "sdp_query.hpp"
#include "serial_service.hpp"

namespace tavelo::print_agent {

// The device's serial port profile records, or the errno of the failure.
using ServiceQuery = std::function<std::expected<ServiceRecords, int>(const BluetoothAddress&)>;

// How the worker reaches a paired printer: it asks the device which RFCOMM channel serves the
// serial port profile, then connects to that channel. Tests replace both with stand-ins for the
// radio (records built in memory, one end of a socket pair).
struct BluetoothLink {
  ServiceQuery query_serial_port = query_serial_port_records;
  RfcommOpener open_rfcomm = open_rfcomm_socket;
};

}  // namespace tavelo::print_agent
