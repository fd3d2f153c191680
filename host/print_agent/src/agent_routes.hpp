#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "agent_origins.hpp"
#include "http_request.hpp"
#include "jobs.hpp"

// The print agent's request handling, independent of sockets: origin rule, preflight, body
// parsing, routing to a printer job and the answer.
namespace tavelo::print_agent {

// Largest body read; a print of the largest accepted receipt fits with room to spare.
constexpr std::size_t kMaxBodyBytes = 2 * 1024 * 1024;

struct AgentAnswer {
  int status = 200;
  std::string allow_origin;
  std::optional<std::string> body;  // JSON; none for the 204 preflight answer
};

// Runs one job on the printer worker; nothing when the job was not answered.
using JobRunner = std::function<std::optional<Reply>(Operation)>;

// The answer that needs no body: a refused origin, a preflight, unreadable framing, or a
// declared body too large for a route that reads one.
std::optional<AgentAnswer> answer_before_body(const HttpRequest& request,
                                              const OriginPolicy& policy);

// Whether the route uses the request body (connect and print); other routes never read it.
bool reads_body(const HttpRequest& request);

// The answer to a body that turned out larger than kMaxBodyBytes while it was read.
AgentAnswer oversized_body_answer(const HttpRequest& request);

// The full answer for a request whose body has been read.
AgentAnswer handle_agent_request(const HttpRequest& request, const OriginPolicy& policy,
                                 const JobRunner& run_job);

// The answer to a request that is not HTTP at all.
AgentAnswer malformed_request_answer();

// The interim answer sent before reading a body the client holds back.
constexpr std::string_view kContinueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";

// Status line, the headers in their fixed order, and the body.
std::string serialize_answer(const AgentAnswer& answer);

// Body members read as absent when the body is not JSON or a member has the wrong type.
ConnectJob connect_job_from_body(std::string_view body);
PrintJob print_job_from_body(std::string_view body);

}  // namespace tavelo::print_agent
