/*
 * Opens a pseudo-terminal, links its device side into the device directory, and collects whatever
 * is written there on a background thread. That thread and the waiting methods share the byte
 * buffer and the closed flag under one mutex, with a condition variable signalling each read.
 */
#include "support/pty_printer.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace tavelo::print_agent::testing {
namespace {

constexpr auto kDeadline = std::chrono::seconds(60);

}  // namespace

PtyPrinter::PtyPrinter(const DeviceDir& directory, const std::string& entry) {
  int controller = -1;
  int device = -1;
  if (openpty(&controller, &device, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty failed");
  }
  controller_ = UniqueFd(controller);
  device_ = UniqueFd(device);
  device_path_ = ttyname(device);
  ::fchmod(device, 0666);  // so an unprivileged process can try it too
  directory.add_link(entry, device_path_);
  id_ = directory.id(entry);
  // Started last, since the loop uses the controller descriptor set above.
  reader_ = std::thread([this] { read_loop(); });
}

PtyPrinter::~PtyPrinter() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
}

void PtyPrinter::read_loop() {
  std::uint8_t buffer[4096];
  while (!stop_) {
    pollfd ready{.fd = controller_.get(), .events = POLLIN, .revents = 0};
    // The 20 ms limit lets the loop notice `stop_` even when no data comes.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const ssize_t count = ::read(controller_.get(), buffer, sizeof buffer);
    // EIO: nobody holds the device side at the moment.
    const bool hung_up = count < 0 && errno == EIO;
    {
      const std::lock_guard lock(mutex_);
      if (count > 0) bytes_.insert(bytes_.end(), buffer, buffer + count);
      // Follows the latest read, so the flag clears again once a reopened device delivers data.
      device_closed_ = hung_up;
    }
    changed_.notify_all();
    // A hung-up terminal makes poll return at once, so without a pause this loop would spin.
    if (hung_up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<std::uint8_t> PtyPrinter::wait_for_bytes(std::size_t count) {
  std::unique_lock lock(mutex_);
  // The outcome is ignored: past the deadline the caller gets fewer bytes than asked for.
  changed_.wait_for(lock, kDeadline, [&] { return bytes_.size() >= count; });
  return bytes_;
}

std::vector<std::uint8_t> PtyPrinter::received() {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

bool PtyPrinter::wait_until_device_closed() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kDeadline, [&] { return device_closed_; });
}

void PtyPrinter::switch_off() {
  stop_ = true;
  // The thread must be finished before the descriptor it polls is closed.
  reader_.join();
  controller_.reset();
}

}  // namespace tavelo::print_agent::testing
