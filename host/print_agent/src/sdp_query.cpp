#include "sdp_query.hpp"

#include <cerrno>

#include "isolated_call.hpp"
#include "socket_connect.hpp"

namespace tavelo::print_agent {
namespace {

constexpr int kConnectLimitMs = 8000;
constexpr timeval kTransferLimit{.tv_sec = 5, .tv_usec = 0};

struct SessionCloser {
  void operator()(sdp_session_t* session) const { sdp_close(session); }
};
using Session = std::unique_ptr<sdp_session_t, SessionCloser>;

// The range of every attribute, 0x0000 to 0xffff.
constexpr std::uint32_t kAllAttributes = 0x0000ffff;

// Beyond the connect's 8 seconds and libbluetooth's 20 for the answer.
constexpr int kAskLimitMs = 30000;

}  // namespace

std::expected<ServiceRecords, int> query_serial_port_records(const BluetoothAddress& address) {
  const bdaddr_t target = to_bdaddr(address);
  const bdaddr_t any{};
  // libbluetooth reads these two as "this machine" and would ask a local socket instead.
  const bdaddr_t local{{0, 0, 0, 0xff, 0xff, 0xff}};
  if (bacmp(&target, &any) == 0 || bacmp(&target, &local) == 0) return std::unexpected(EINVAL);

  errno = 0;
  const Session session(sdp_connect(&any, &target, SDP_NON_BLOCKING));
  if (!session) return std::unexpected(errno != 0 ? errno : EIO);
  const int socket = sdp_get_socket(session.get());
  if (const int error = finish_connect(socket, kConnectLimitMs); error != 0) {
    return std::unexpected(error);
  }
  // Also bounds the wait for the device's goodbye when the session closes.
  if (const int error = block_with_limit(socket, kTransferLimit); error != 0) {
    return std::unexpected(error);
  }

  uuid_t serial_port;
  sdp_uuid16_create(&serial_port, SERIAL_PORT_SVCLASS_ID);
  std::uint32_t range = kAllAttributes;
  sdp_list_t* search = sdp_list_append(nullptr, &serial_port);
  sdp_list_t* attributes = sdp_list_append(nullptr, &range);
  sdp_list_t* answered = nullptr;
  errno = 0;
  const int status =
      sdp_service_search_attr_req(session.get(), search, SDP_ATTR_REQ_RANGE, attributes, &answered);
  const int error = errno;
  sdp_list_free(search, nullptr);
  sdp_list_free(attributes, nullptr);
  ServiceRecords records(answered);
  if (status != 0) return std::unexpected(error != 0 ? error : EIO);
  return records;
}

std::expected<std::optional<std::uint8_t>, int> ask_serial_port_channel(
    const BluetoothAddress& address) {
  // The child answers a channel (1 to 30), 0 for none, or a failure's errno negated.
  const auto answer = run_isolated(
      [&]() -> std::int32_t {
        const auto records = query_serial_port_records(address);
        if (!records) return -records.error();
        return serial_port_channel(records->get()).value_or(0);
      },
      kAskLimitMs);
  if (!answer) return std::unexpected(answer.error());
  if (*answer < 0) return std::unexpected(-*answer);
  if (*answer == 0 || *answer > 30) return std::nullopt;
  return static_cast<std::uint8_t>(*answer);
}

}  // namespace tavelo::print_agent
