/*
 * Offers the printing commands as plain calls and starts the two threads behind them. Each command
 * is posted to the worker's queue through the relay and blocks its caller until a reply or the
 * time limit. The loopback HTTP service feeds the same queue, so both kinds of request reach the
 * printer one after the other. Until start() has run, commands fail with the relay's message and
 * status() gives a default value.
 */
#include "print_agent/print_agent.hpp"

#include "agent_listener.hpp"
#include "named_thread.hpp"
#include "printer_worker.hpp"
#include "relay.hpp"

namespace tavelo::print_agent {
namespace {

constexpr const char* kNotResponding = "Agen cetak tidak merespons.";

// The reply of the expected kind, or the message to pass on.
template <class Kind>
std::expected<Kind, std::string> call_expecting(Operation operation) {
  auto reply = call(std::move(operation));
  if (!reply) return std::unexpected(reply.error());
  // Null when the worker answered with another kind of reply; the caller then gets a message
  // instead of an exception.
  auto* typed = std::get_if<Kind>(&*reply);
  if (typed == nullptr) return std::unexpected(kNotResponding);
  return std::move(*typed);
}

}  // namespace

void start() {
  auto [sender, receiver] = make_job_channel();
  // Installed as a copy, because the HTTP thread takes the original below. Jobs sent before the
  // worker thread runs simply wait in the queue.
  install_command_sender(sender);
  // std::function needs a copyable callable and JobReceiver can only be moved, hence the shared
  // pointer. If the thread cannot start, the receiver dies with the callable and later sends are
  // refused.
  spawn_named_thread("tavelo-print", [jobs = std::make_shared<JobReceiver>(std::move(receiver))] {
    worker_loop(std::move(*jobs));
  });
  spawn_named_thread("tavelo-print-http", [sender = std::move(sender)] {
    auto listener = listen_on_loopback(agent_port_from_environment());
    // Another copy of the host may hold the port; printing from this one still works.
    if (!listener) return;
    serve_agent(std::move(*listener), sender, origin_policy_from_environment());
  });
}

std::expected<void, std::string> print(const std::string& printer_id,
                                       std::vector<std::uint8_t> data) {
  auto done =
      call_expecting<DoneReply>(PrintJob{.printer_id = printer_id, .data = std::move(data)});
  // Two layers can fail: first the trip to the worker, then the printing itself, reported inside
  // the reply.
  if (!done) return std::unexpected(done.error());
  if (done->failure) return std::unexpected(done->failure->message);
  return {};
}

AgentStatus status() {
  auto reply = call(StatusJob{});
  const auto* status = reply ? std::get_if<StatusReply>(&*reply) : nullptr;
  return status != nullptr ? status->status : AgentStatus{};
}

std::expected<ThermalPrinter, std::string> connect(std::optional<std::string> printer_id) {
  auto connected = call_expecting<ConnectedReply>(ConnectJob{std::move(printer_id)});
  if (!connected) return std::unexpected(connected.error());
  if (const auto* failure = std::get_if<Failure>(&connected->outcome)) {
    return std::unexpected(failure->message);
  }
  return std::get<ThermalPrinter>(connected->outcome);
}

std::expected<void, std::string> disconnect() {
  // Only the relay can fail: closing the connection itself always succeeds.
  auto reply = call(DisconnectJob{});
  if (!reply) return std::unexpected(reply.error());
  return {};
}

std::expected<std::vector<ThermalPrinter>, std::string> list_printers() {
  auto list = call_expecting<PrinterListReply>(ListJob{});
  if (!list) return std::unexpected(list.error());
  if (const auto* failure = std::get_if<Failure>(&list->outcome)) {
    return std::unexpected(failure->message);
  }
  return std::get<std::vector<ThermalPrinter>>(std::move(list->outcome));
}

}  // namespace tavelo::print_agent
