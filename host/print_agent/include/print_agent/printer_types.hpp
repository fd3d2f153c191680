#pragma once

#include <optional>
#include <string>

namespace tavelo::print_agent {

// A printer the agent can talk to. Two records denote the same printer when their ids match.
struct ThermalPrinter {
  std::string id;
  std::string name;
  std::string connection;

  friend bool operator==(const ThermalPrinter&, const ThermalPrinter&) = default;
};

struct AgentStatus {
  bool ok = false;
  bool connected = false;
  std::optional<ThermalPrinter> printer;

  friend bool operator==(const AgentStatus&, const AgentStatus&) = default;
};

}  // namespace tavelo::print_agent
