#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/device_dir.hpp"
#include "unique_fd.hpp"

namespace tavelo::print_agent::testing {

// A printer stand-in: a pseudo-terminal whose device side appears in the device directory
// under `entry`; everything written to it is collected from the other side.
class PtyPrinter {
 public:
  PtyPrinter(const DeviceDir& directory, const std::string& entry);
  ~PtyPrinter();
  PtyPrinter(const PtyPrinter&) = delete;
  PtyPrinter& operator=(const PtyPrinter&) = delete;

  const std::string& id() const { return id_; }
  const std::string& device_path() const { return device_path_; }
  int device_side() const { return device_.get(); }

  // Waits (up to a generous deadline) until `count` bytes have arrived; returns all received.
  std::vector<std::uint8_t> wait_for_bytes(std::size_t count);
  std::vector<std::uint8_t> received();
  // True once nobody holds the device side open any more, waiting up to a deadline.
  bool wait_until_device_closed();
  // Lets go of the test's own handle on the device side, so only the agent holds it.
  void release_device_side() { device_.reset(); }
  // Switches the printer off: writes to the device side fail from now on.
  void switch_off();

 private:
  void read_loop();

  UniqueFd controller_;
  UniqueFd device_;
  std::string id_;
  std::string device_path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::uint8_t> bytes_;
  bool device_closed_ = false;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace tavelo::print_agent::testing
