#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bluetooth_link.hpp"
#include "job_queue.hpp"
#include "jobs.hpp"

namespace tavelo::print_agent::testing {

// A printer worker on its own queue, as the agent runs it, and optionally the HTTP listener
// in front of it on a free loopback port. Both threads stay behind until the process ends.
class TestWorker {
 public:
  explicit TestWorker(BluetoothLink link = {});
  const JobSender& sender() const { return sender_; }
  // Runs one job and returns the reply (fails the test when none comes).
  Reply run(Operation operation) const;
  // Starts an HTTP listener for this worker and returns its port.
  std::uint16_t start_listener() const;

 private:
  JobSender sender_;
};

// One job of each kind on `worker`, unwrapped to what the tests compare.
std::variant<std::vector<ThermalPrinter>, Failure> list_of(const TestWorker& worker);
std::variant<ThermalPrinter, Failure> connect_to(const TestWorker& worker,
                                                 std::optional<std::string> id);
// The print's failure message, nothing when it printed.
std::optional<std::string> print_failure(const TestWorker& worker, const std::string& id,
                                         std::vector<std::uint8_t> data);
AgentStatus status_of(const TestWorker& worker);

// Starts an HTTP listener on a free loopback port that hands its jobs to `jobs`.
std::uint16_t start_test_listener(const JobSender& jobs);

}  // namespace tavelo::print_agent::testing
