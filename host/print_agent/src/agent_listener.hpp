#pragma once

#include <cstdint>
#include <optional>

#include "agent_origins.hpp"
#include "job_queue.hpp"
#include "unique_fd.hpp"

namespace tavelo::print_agent {

constexpr std::uint16_t kDefaultAgentPort = 47821;

// TAVELO_PRINT_AGENT_PORT when it holds a port number (0 picks a free one), else 47821.
std::uint16_t agent_port_from_environment();

struct ListeningSocket {
  UniqueFd socket;
  std::uint16_t port = 0;  // the bound port, also when 0 was asked for
};

// Listens on 127.0.0.1:`port`; nothing when the address cannot be had.
std::optional<ListeningSocket> listen_on_loopback(std::uint16_t port);

// Answers requests one after another, forever. Each request becomes at most one job on `jobs`.
void serve_agent(ListeningSocket listener, JobSender jobs, OriginPolicy policy);

}  // namespace tavelo::print_agent
