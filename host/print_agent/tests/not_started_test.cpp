/*
 * Calls the public functions in a program that does not call start(): status still answers, with
 * ok false, while the others return an error instead of waiting for a worker.
 */
#include <gtest/gtest.h>

#include "print_agent/print_agent.hpp"

namespace tavelo::print_agent {
namespace {

TEST(PrintAgentBeforeStart, StatusReportsNotOkAndEveryOtherCallFails) {
  EXPECT_EQ(status(), (AgentStatus{.ok = false, .connected = false, .printer = {}}));
  const std::string not_ready = "Agen cetak belum siap.";
  EXPECT_EQ(disconnect().error(), not_ready);
  EXPECT_EQ(print("/dev/rfcomm0", {1}).error(), not_ready);
  EXPECT_EQ(connect(std::nullopt).error(), not_ready);
  EXPECT_EQ(list_printers().error(), not_ready);
}

}  // namespace
}  // namespace tavelo::print_agent
