// Which RFCOMM channel a device's service records name for the serial port profile.
#include "serial_service.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "sdp_query.hpp"
#include "support/service_records.hpp"

namespace tavelo::print_agent {
namespace {

using testing::records_of;
using testing::service_record;

TEST(BluetoothRoadServiceRecords, TheSerialPortChannelComesFromTheMatchingRecord) {
  struct Case {
    const char* situation;
    std::vector<sdp_record_t*> records;
    std::optional<std::uint8_t> channel;
  };
  // Each case's records are built fresh; records_of takes them over.
  const auto cases = [] {
    return std::vector<Case>{
        {"serial port profile on channel 3",
         {service_record(SERIAL_PORT_SVCLASS_ID, 3)},
         std::uint8_t{3}},
        {"serial port profile without RFCOMM",
         {service_record(SERIAL_PORT_SVCLASS_ID, std::nullopt)},
         std::nullopt},
        {"RFCOMM on channel 3 for another service",
         {service_record(OBEX_OBJPUSH_SVCLASS_ID, 3)},
         std::nullopt},
        {"the serial port record after another service's",
         {service_record(OBEX_OBJPUSH_SVCLASS_ID, 9), service_record(SERIAL_PORT_SVCLASS_ID, 5)},
         std::uint8_t{5}},
        {"a serial port record without RFCOMM, then one on channel 2",
         {service_record(SERIAL_PORT_SVCLASS_ID, std::nullopt),
          service_record(SERIAL_PORT_SVCLASS_ID, 2)},
         std::uint8_t{2}},
        {"the highest channel RFCOMM has",
         {service_record(SERIAL_PORT_SVCLASS_ID, 30)},
         std::uint8_t{30}},
        {"channel 0, which RFCOMM does not have",
         {service_record(SERIAL_PORT_SVCLASS_ID, 0)},
         std::nullopt},
        {"channel 31, beyond RFCOMM's", {service_record(SERIAL_PORT_SVCLASS_ID, 31)}, std::nullopt},
        {"no records at all", {}, std::nullopt},
    };
  }();
  for (const Case& c : cases) {
    const ServiceRecords records = records_of(c.records);
    EXPECT_EQ(serial_port_channel(records.get()), c.channel) << c.situation;
  }
}

TEST(BluetoothRoadServiceRecords, AProtocolListOfAnotherShapeOffersNoChannel) {
  // A device may answer anything; a number or a flat list where the protocol list of lists
  // belongs must neither be read as pointers nor offer a channel.
  sdp_record_t* number_instead = service_record(SERIAL_PORT_SVCLASS_ID, std::nullopt);
  std::uint8_t three = 3;
  sdp_attr_replace(number_instead, SDP_ATTR_PROTO_DESC_LIST, sdp_data_alloc(SDP_UINT8, &three));

  sdp_record_t* flat_list = service_record(SERIAL_PORT_SVCLASS_ID, std::nullopt);
  std::uint16_t rfcomm = RFCOMM_UUID;
  std::uint8_t uuid_type = SDP_UUID16;
  std::uint8_t number_type = SDP_UINT8;
  void* types[] = {&uuid_type, &number_type};
  void* values[] = {&rfcomm, &three};
  sdp_attr_replace(flat_list, SDP_ATTR_PROTO_DESC_LIST, sdp_seq_alloc(types, values, 2));

  for (sdp_record_t* record : {number_instead, flat_list}) {
    const ServiceRecords records = records_of({record});
    EXPECT_EQ(serial_port_channel(records.get()), std::nullopt);
  }
}

TEST(BluetoothRoadServiceQuery, TheAddressesThatMeanThisMachineAreNeverAsked) {
  // libbluetooth would answer these from the local SDP server, not from a printer.
  for (const BluetoothAddress& address :
       {BluetoothAddress{0, 0, 0, 0, 0, 0}, BluetoothAddress{0xFF, 0xFF, 0xFF, 0, 0, 0}}) {
    const auto records = query_serial_port_records(address);
    ASSERT_FALSE(records.has_value());
    EXPECT_EQ(records.error(), EINVAL);
  }
}

}  // namespace
}  // namespace tavelo::print_agent
