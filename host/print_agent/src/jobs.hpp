#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "print_agent/printer_types.hpp"

// What callers ask of the printer worker and what it answers. Kept free of <expected> so the
// request handling built on it also compiles for the fuzzing toolchain.
namespace tavelo::print_agent {

struct ListJob {};
struct ConnectJob {
  std::optional<std::string> printer_id;
};
struct PrintJob {
  std::string printer_id;
  std::vector<std::uint8_t> data;
};
struct DisconnectJob {};
struct StatusJob {};
using Operation = std::variant<ListJob, ConnectJob, PrintJob, DisconnectJob, StatusJob>;

struct Failure {
  std::string message;
  friend bool operator==(const Failure&, const Failure&) = default;
};

struct PrinterListReply {
  std::variant<std::vector<ThermalPrinter>, Failure> outcome;
};
struct ConnectedReply {
  std::variant<ThermalPrinter, Failure> outcome;
};
struct DoneReply {
  std::optional<Failure> failure;
};
struct StatusReply {
  AgentStatus status;
};
using Reply = std::variant<PrinterListReply, ConnectedReply, DoneReply, StatusReply>;

}  // namespace tavelo::print_agent
