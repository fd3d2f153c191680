/*
 * Runs the real worker loop and listener on background threads and gives tests blocking calls to
 * them. Each helper wraps one job, sends it through the channel, waits for the reply and unpacks
 * the kind of reply that job produces.
 */
#include "support/test_worker.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "agent_listener.hpp"
#include "printer_worker.hpp"
#include "relay.hpp"

namespace tavelo::print_agent::testing {
namespace {

// The thread is detached, so nothing joins it; it ends when worker_loop returns. The lambda is
// mutable because it moves its captures into that call.
JobSender start_worker(BluetoothLink link) {
  auto [sender, receiver] = make_job_channel();
  std::thread([jobs = std::make_shared<JobReceiver>(std::move(receiver)),
               link = std::move(link)]() mutable {
    worker_loop(std::move(*jobs), std::move(link));
  }).detach();
  return sender;
}

}  // namespace

TestWorker::TestWorker(BluetoothLink link) : sender_(start_worker(std::move(link))) {}

Reply TestWorker::run(Operation operation) const {
  auto reply = dispatch(sender_, std::move(operation));
  EXPECT_TRUE(reply.has_value()) << reply.error();
  // A missing reply has already failed the test here. print_failure then reports "no reply", while
  // helpers expecting another kind of reply throw from std::get.
  return reply ? std::move(*reply) : Reply{DoneReply{Failure{"no reply"}}};
}

std::uint16_t TestWorker::start_listener() const { return start_test_listener(sender_); }

std::variant<std::vector<ThermalPrinter>, Failure> list_of(const TestWorker& worker) {
  return std::get<PrinterListReply>(worker.run(ListJob{})).outcome;
}

std::variant<ThermalPrinter, Failure> connect_to(const TestWorker& worker,
                                                 std::optional<std::string> id) {
  return std::get<ConnectedReply>(worker.run(ConnectJob{std::move(id)})).outcome;
}

std::optional<std::string> print_failure(const TestWorker& worker, const std::string& id,
                                         std::vector<std::uint8_t> data) {
  // Held in a local because `done` refers into it.
  const Reply reply = worker.run(PrintJob{id, std::move(data)});
  const auto& done = std::get<DoneReply>(reply);
  return done.failure ? std::optional(done.failure->message) : std::nullopt;
}

AgentStatus status_of(const TestWorker& worker) {
  return std::get<StatusReply>(worker.run(StatusJob{})).status;
}

std::uint16_t start_test_listener(const JobSender& jobs) {
  // Port 0 lets the system choose a free port, so listeners do not collide.
  auto listener = listen_on_loopback(0);
  EXPECT_TRUE(listener.has_value());
  if (!listener) return 0;
  // Read before the listener is moved into the thread.
  const std::uint16_t port = listener->port;
  std::thread([listener = std::make_shared<ListeningSocket>(std::move(*listener)), jobs] {
    serve_agent(std::move(*listener), jobs, origin_policy_from_environment());
  }).detach();
  return port;
}

}  // namespace tavelo::print_agent::testing
