#pragma once

#include <cstdint>
#include <expected>
#include <functional>

namespace tavelo::print_agent {

// Runs `work` in a child process of its own and answers the number it returned. Code that reads
// what a device sent runs there, so that an answer that makes it crash or hang costs one failure
// instead of the host: EPROTO when the child ended without answering (crashed), ETIMEDOUT when
// it did not answer within `limit_ms` (it is killed), otherwise the errno of the failed start.
std::expected<std::int32_t, int> run_isolated(const std::function<std::int32_t()>& work,
                                              int limit_ms);

}  // namespace tavelo::print_agent
