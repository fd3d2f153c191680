#include "rfcomm_socket.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

namespace tavelo::print_agent {
namespace {

// The kernel's RFCOMM protocol number and socket address (linux/include/net/bluetooth/rfcomm.h),
// spelled out here so that the host needs no Bluetooth development package.
constexpr int kRfcommProtocol = 3;
struct RfcommSocketAddress {
  sa_family_t family;
  std::uint8_t device[6];  // least significant byte first
  std::uint8_t channel;
};

constexpr int kConnectTimeoutMs = 8000;
constexpr timeval kSendTimeout{.tv_sec = 10, .tv_usec = 0};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Waits for a non-blocking connect to finish; its errno otherwise.
int finish_connect(int socket) {
  pollfd watched{.fd = socket, .events = POLLOUT, .revents = 0};
  int ready = 0;
  do {
    ready = ::poll(&watched, 1, kConnectTimeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

}  // namespace

std::optional<BluetoothAddress> parse_bluetooth_address(std::string_view text) {
  if (text.size() != 17) return std::nullopt;
  BluetoothAddress address{};
  for (std::size_t group = 0; group < address.size(); ++group) {
    const std::size_t at = group * 3;
    if (group > 0 && text[at - 1] != ':') return std::nullopt;
    const int high = hex_digit(text[at]);
    const int low = hex_digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    address[group] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return address;
}

std::expected<UniqueFd, int> open_rfcomm_socket(const BluetoothAddress& address,
                                                std::uint8_t channel) {
  UniqueFd socket(
      ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, kRfcommProtocol));
  if (!socket) return std::unexpected(errno);
  RfcommSocketAddress target{.family = AF_BLUETOOTH, .device = {}, .channel = channel};
  for (std::size_t i = 0; i < address.size(); ++i) {
    target.device[i] = address[address.size() - 1 - i];
  }
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    if (errno != EINPROGRESS) return std::unexpected(errno);
    if (const int error = finish_connect(socket.get()); error != 0) {
      return std::unexpected(error);
    }
  }
  const int flags = ::fcntl(socket.get(), F_GETFL);
  if (flags < 0 || ::fcntl(socket.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return std::unexpected(errno);
  }
  if (::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout) !=
      0) {
    return std::unexpected(errno);
  }
  return socket;
}

}  // namespace tavelo::print_agent
