/*
 * Finds the serial port channel in a list of SDP records. serial_port_channel passes over records
 * without the serial port class and takes the first channel in range from the rest. Each helper
 * frees the lists it asked libbluetooth for, while the records stay with the caller.
 */
#include "serial_service.hpp"

#include <cstdlib>

namespace tavelo::print_agent {
namespace {

constexpr int kHighestRfcommChannel = 30;

void free_record(void* record) { sdp_record_free(static_cast<sdp_record_t*>(record)); }

bool lists_serial_port(const sdp_record_t* record) {
  sdp_list_t* classes = nullptr;
  if (sdp_get_service_classes(record, &classes) != 0) return false;
  uuid_t serial_port;
  sdp_uuid16_create(&serial_port, SERIAL_PORT_SVCLASS_ID);
  bool found = false;
  for (const sdp_list_t* item = classes; item != nullptr; item = item->next) {
    if (sdp_uuid_cmp(item->data, &serial_port) == 0) found = true;
  }
  sdp_list_free(classes, std::free);
  return found;
}

int rfcomm_channel(const sdp_record_t* record) {
  sdp_list_t* protocols = nullptr;
  if (sdp_get_access_protos(record, &protocols) != 0) return 0;
  const int channel = sdp_get_proto_port(protocols, RFCOMM_UUID);
  // Each item is itself a list, so the inner lists go before the outer one. Their data still
  // belongs to the record, hence no free function.
  for (sdp_list_t* item = protocols; item != nullptr; item = item->next) {
    sdp_list_free(static_cast<sdp_list_t*>(item->data), nullptr);
  }
  sdp_list_free(protocols, nullptr);
  return channel;
}

}  // namespace

void ServiceRecordsDeleter::operator()(sdp_list_t* records) const {
  sdp_list_free(records, free_record);
}

std::optional<std::uint8_t> serial_port_channel(const sdp_list_t* records) {
  for (const sdp_list_t* item = records; item != nullptr; item = item->next) {
    const auto* record = static_cast<const sdp_record_t*>(item->data);
    if (record == nullptr || !lists_serial_port(record)) continue;
    const int channel = rfcomm_channel(record);
    // A channel of 0 means none was found, and the search goes on: records with 0 and then 3 give
    // 3.
    if (channel >= 1 && channel <= kHighestRfcommChannel) {
      return static_cast<std::uint8_t>(channel);
    }
  }
  return std::nullopt;
}

}  // namespace tavelo::print_agent
