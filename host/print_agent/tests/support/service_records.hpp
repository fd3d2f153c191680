#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "serial_service.hpp"

namespace tavelo::print_agent::testing {

// A service record as a device's SDP server describes it, built with libbluetooth's own
// constructors: `service_class` (a 16-bit UUID such as SERIAL_PORT_SVCLASS_ID) among its classes,
// and among its protocols L2CAP, then RFCOMM on `rfcomm_channel` when there is one.
sdp_record_t* service_record(std::uint16_t service_class,
                             std::optional<std::uint8_t> rfcomm_channel);

// The records in this order, owned as a device's answer is.
ServiceRecords records_of(const std::vector<sdp_record_t*>& records);

}  // namespace tavelo::print_agent::testing
