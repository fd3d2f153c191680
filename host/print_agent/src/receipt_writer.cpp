#include "receipt_writer.hpp"

#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "system_error.hpp"

namespace tavelo::print_agent {
namespace {

constexpr std::size_t kChunkSize = 64;
constexpr std::size_t kColdPreamble = 64;
constexpr auto kChunkGap = std::chrono::milliseconds(8);
constexpr auto kWarmPause = std::chrono::milliseconds(120);
constexpr auto kColdPause = std::chrono::milliseconds(250);

// A socket whose printer went away must fail the write, not raise SIGPIPE in the whole host.
ssize_t write_some(int device, std::span<const std::uint8_t> chunk) {
  const ssize_t sent = ::send(device, chunk.data(), chunk.size(), MSG_NOSIGNAL);
  if (sent >= 0 || errno != ENOTSOCK) return sent;
  return ::write(device, chunk.data(), chunk.size());
}

// Writes all of `chunk`; the errno of the failure otherwise.
int write_all(int device, std::span<const std::uint8_t> chunk) {
  while (!chunk.empty()) {
    const ssize_t written = write_some(device, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    chunk = chunk.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

std::expected<void, std::string> write_receipt(int device, std::span<const std::uint8_t> data,
                                               Link link) {
  std::vector<std::uint8_t> buffer;
  buffer.reserve(data.size() + kColdPreamble);
  if (link == Link::cold) buffer.assign(kColdPreamble, 0);
  buffer.insert(buffer.end(), data.begin(), data.end());

  const std::span<const std::uint8_t> all(buffer);
  for (std::size_t at = 0; at < all.size(); at += kChunkSize) {
    const int error = write_all(device, all.subspan(at, std::min(kChunkSize, all.size() - at)));
    if (error != 0) {
      return std::unexpected("Gagal mengirim struk ke printer: " + system_error_text(error));
    }
    std::this_thread::sleep_for(kChunkGap);
  }
  ::tcdrain(device);  // a device that cannot drain has nothing queued to wait for
  std::this_thread::sleep_for(link == Link::warm ? kWarmPause : kColdPause);
  return {};
}

}  // namespace tavelo::print_agent
