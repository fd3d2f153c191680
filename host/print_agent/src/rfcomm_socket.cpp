/*
 * Parses Bluetooth addresses and opens RFCOMM connections with bounded waits. The socket starts
 * non-blocking so that connecting can be timed, and is switched to blocking with a transfer limit
 * before it is handed over.
 */
#include "rfcomm_socket.hpp"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include "socket_connect.hpp"

namespace tavelo::print_agent {
namespace {

// One full connect wait and one stalled write add up to 8 + 10 = 18 s, below the 20 s a caller
// waits.
constexpr int kConnectTimeoutMs = 8000;
constexpr timeval kTransferLimit{.tv_sec = 10, .tv_usec = 0};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<BluetoothAddress> parse_bluetooth_address(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  BluetoothAddress address{};
  for (std::size_t group = 0; group < address.size(); ++group) {
    // Each group takes three characters with its colon: group 2 starts at 6, its colon is at 5,
    // and the last digit read is at 16.
    const std::size_t at = group * 3;
    if (group > 0 && text[at - 1] != ':') return std::nullopt;
    const int high = hex_digit(text[at]);
    const int low = hex_digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    address[group] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return address;
}

bdaddr_t to_bdaddr(const BluetoothAddress& address) {
  bdaddr_t system{};
  // Reversed: the last written byte, address[5], becomes b[0].
  for (std::size_t i = 0; i < address.size(); ++i) system.b[i] = address[address.size() - 1 - i];
  return system;
}

std::expected<UniqueFd, int> open_rfcomm_socket(const BluetoothAddress& address,
                                                std::uint8_t channel) {
  UniqueFd socket(
      ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, BTPROTO_RFCOMM));
  if (!socket) return std::unexpected(errno);
  sockaddr_rc target{
      .rc_family = AF_BLUETOOTH, .rc_bdaddr = to_bdaddr(address), .rc_channel = channel};
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    // A non-blocking connect normally reports EINPROGRESS; any other error is final.
    if (errno != EINPROGRESS) return std::unexpected(errno);
    if (const int error = finish_connect(socket.get(), kConnectTimeoutMs); error != 0) {
      return std::unexpected(error);
    }
  }
  if (const int error = block_with_limit(socket.get(), kTransferLimit); error != 0) {
    return std::unexpected(error);
  }
  return socket;
}

}  // namespace tavelo::print_agent
