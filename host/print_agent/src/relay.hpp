#pragma once

#include <chrono>
#include <expected>
#include <string>

#include "job_queue.hpp"

namespace tavelo::print_agent {

// How long a caller waits for the worker's reply.
constexpr std::chrono::milliseconds kReplyLimit = std::chrono::seconds(20);

// Makes `sender` the queue handle that commands use, replacing any earlier one.
void install_command_sender(JobSender sender);

// One job on the given queue; a failure message when it cannot be sent or is not answered.
std::expected<Reply, std::string> dispatch(const JobSender& sender, Operation operation,
                                           std::chrono::milliseconds limit = kReplyLimit);

// One job on the commands' queue.
std::expected<Reply, std::string> call(Operation operation);

}  // namespace tavelo::print_agent
