#pragma once

#include <bluetooth/bluetooth.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace tavelo::print_agent {

struct ServiceRecordsDeleter {
  void operator()(sdp_list_t* records) const;
};

// Service records as a device's SDP server answered them: the list and every record in it.
using ServiceRecords = std::unique_ptr<sdp_list_t, ServiceRecordsDeleter>;

// The RFCOMM channel (1 to 30) of the first record that lists the serial port profile among its
// service classes and RFCOMM with a channel among its protocols; nothing when no record does.
// Records of any other shape count as not offering it.
std::optional<std::uint8_t> serial_port_channel(const sdp_list_t* records);

}  // namespace tavelo::print_agent
