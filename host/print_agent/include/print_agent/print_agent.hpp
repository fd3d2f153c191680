#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "print_agent/printer_types.hpp"

namespace tavelo::print_agent {

// Once per process: starts the printer worker thread and the HTTP listener thread.
void start();

// Each call is one job for the printer worker; callers wait at most 20 seconds for its reply.
std::expected<void, std::string> print(const std::string& printer_id,
                                       std::vector<std::uint8_t> data);
// Never fails: an unreachable worker reports ok false, connected false and no printer.
AgentStatus status();
// Without an id the worker picks the only printer present.
std::expected<ThermalPrinter, std::string> connect(std::optional<std::string> printer_id);
std::expected<void, std::string> disconnect();
std::expected<std::vector<ThermalPrinter>, std::string> list_printers();

}  // namespace tavelo::print_agent
