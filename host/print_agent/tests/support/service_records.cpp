/*
 * Builds SDP records with chosen service classes and protocols, and chains them into the list form
 * that a query returns. The lists used during building are temporary: the record keeps its own
 * encoded copy.
 */
#include "support/service_records.hpp"

namespace tavelo::print_agent::testing {

sdp_record_t* service_record(std::uint16_t service_class,
                             std::optional<std::uint8_t> rfcomm_channel) {
  sdp_record_t* record = sdp_record_alloc();

  uuid_t class_id;
  sdp_uuid16_create(&class_id, service_class);
  // The list stores a pointer to `class_id` rather than a copy, so the variable must outlive the
  // encoding below.
  sdp_list_t* classes = sdp_list_append(nullptr, &class_id);
  sdp_set_service_classes(record, classes);
  sdp_list_free(classes, nullptr);

  uuid_t l2cap;
  sdp_uuid16_create(&l2cap, L2CAP_UUID);
  sdp_list_t* l2cap_protocol = sdp_list_append(nullptr, &l2cap);
  sdp_list_t* protocols = sdp_list_append(nullptr, l2cap_protocol);

  uuid_t rfcomm;
  sdp_uuid16_create(&rfcomm, RFCOMM_UUID);
  sdp_list_t* rfcomm_protocol = nullptr;
  sdp_data_t* channel = nullptr;
  if (rfcomm_channel) {
    std::uint8_t number = *rfcomm_channel;
    channel = sdp_data_alloc(SDP_UINT8, &number);
    rfcomm_protocol = sdp_list_append(nullptr, &rfcomm);
    // Appending to a list that is not empty keeps its head, so the returned pointer can be
    // dropped.
    sdp_list_append(rfcomm_protocol, channel);
    sdp_list_append(protocols, rfcomm_protocol);
  }

  // Three levels deep: alternatives, then protocols, then each protocol's UUID and parameters.
  sdp_list_t* access = sdp_list_append(nullptr, protocols);
  sdp_set_access_protos(record, access);
  sdp_list_free(access, nullptr);
  sdp_list_free(protocols, nullptr);
  sdp_list_free(rfcomm_protocol, nullptr);
  sdp_list_free(l2cap_protocol, nullptr);
  if (channel != nullptr) sdp_data_free(channel);
  return record;
}

ServiceRecords records_of(const std::vector<sdp_record_t*>& records) {
  // With no records the list stays null, which stands for an empty answer.
  sdp_list_t* list = nullptr;
  for (sdp_record_t* record : records) list = sdp_list_append(list, record);
  return ServiceRecords(list);
}

}  // namespace tavelo::print_agent::testing
