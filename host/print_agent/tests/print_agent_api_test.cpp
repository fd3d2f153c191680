/*
 * Drives the agent through its public functions and its HTTP port together, with a pseudo-terminal
 * standing for the printer. The agent belongs to the whole process, so the first two tests share
 * one lazily started instance on a free port. They check its threads, and that direct calls and
 * HTTP requests use the same connection without mixing their bytes. The last test occupies the
 * port first and shows that direct printing does not depend on the listener.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>

#include "agent_listener.hpp"
#include "print_agent/print_agent.hpp"
#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"
#include "support/raw_http.hpp"

namespace tavelo::print_agent {
namespace {

using testing::DeviceDir;
using testing::PtyPrinter;

std::set<std::string> thread_names() {
  std::set<std::string> names;
  // Each thread of the process has a directory here, and its "comm" file holds the thread's name.
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    names.insert(name);
  }
  return names;
}

// The process-wide agent, started once for every test in this program on a free port.
std::uint16_t started_agent_port() {
  // The static initializer runs once, however many tests ask for the port. The variable must be
  // set before start(), or the agent would not know which port to use.
  static const std::uint16_t port = [] {
    const std::uint16_t free_port = testing::free_loopback_port();
    setenv("TAVELO_PRINT_AGENT_PORT", std::to_string(free_port).c_str(), 1);
    start();
    return free_port;
  }();
  return port;
}

TEST(PrintAgent, StartsTheWorkerAndTheListenerAsNamedThreads) {
  DeviceDir dir;
  ASSERT_TRUE(testing::wait_until_listening(started_agent_port()));
  const auto names = thread_names();
  EXPECT_TRUE(names.contains("tavelo-print"));
  EXPECT_TRUE(names.contains("tavelo-print-ht"));  // Linux keeps 15 bytes of a thread name
  EXPECT_EQ(status(), (AgentStatus{.ok = true, .connected = false, .printer = {}}));
  // No port in the device directory and no BlueZ on this test's system bus: the list says why.
  const auto printers = list_printers();
  ASSERT_FALSE(printers.has_value());
  EXPECT_EQ(printers.error(),
            "Layanan Bluetooth sistem (BlueZ) tidak berjalan. Nyalakan layanan Bluetooth, lalu "
            "Hubungkan lagi.");
}

TEST(PrintAgent, CommandsAndHttpCallersShareOneConnectionAndNeverInterleave) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  const std::uint16_t port = started_agent_port();
  ASSERT_TRUE(testing::wait_until_listening(port));

  const auto connected = connect(std::nullopt);
  ASSERT_TRUE(connected.has_value()) << connected.error();
  EXPECT_EQ(connected->id, printer.id());
  httplib::Client client("127.0.0.1", port);
  // The HTTP print may have to wait until the other print is done, so its answer gets up to 60
  // seconds.
  client.set_read_timeout(60);
  const auto seen_over_http = client.Get("/v1/status");
  ASSERT_TRUE(seen_over_http);
  EXPECT_EQ(nlohmann::json::parse(seen_over_http->body)["printer"]["id"], printer.id());

  const std::vector<std::uint8_t> from_command(640, 'C');
  const std::vector<std::uint8_t> from_http(640, 'H');
  // Runs on its own thread so that both prints compete for the printer.
  auto command = std::async(std::launch::async, [&] { return print(printer.id(), from_command); });
  const nlohmann::json body = {{"printerId", printer.id()}, {"data", from_http}};
  const auto http = client.Post("/v1/print", body.dump(), "application/json");
  const auto command_result = command.get();
  ASSERT_TRUE(command_result.has_value()) << command_result.error();
  ASSERT_TRUE(http);
  EXPECT_EQ(http->status, 200);

  // Two receipts of 640 bytes make 1280. No preamble is added, because connect() has already
  // opened the connection.
  const auto received = printer.wait_for_bytes(1280);
  std::vector<std::uint8_t> command_first(from_command);
  command_first.insert(command_first.end(), from_http.begin(), from_http.end());
  std::vector<std::uint8_t> http_first(from_http);
  http_first.insert(http_first.end(), from_command.begin(), from_command.end());
  // Either receipt may come first, but a byte of one inside the other matches neither order.
  EXPECT_TRUE(received == command_first || received == http_first);

  EXPECT_TRUE(disconnect().has_value());
  EXPECT_FALSE(status().connected);
  EXPECT_EQ(print(printer.id(), {}).error(), "Isi struk tidak valid.");
}

TEST(PrintAgent, KeepsWorkingWhenTheAgentPortIsTaken) {
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm1");
  // Port 0 lets the system choose a free port. The listener stays open to the end of the test, so
  // the agent cannot bind the port it is told to use.
  const auto taken = listen_on_loopback(0);
  ASSERT_TRUE(taken.has_value());
  setenv("TAVELO_PRINT_AGENT_PORT", std::to_string(taken->port).c_str(), 1);
  start();
  const auto printed = print(printer.id(), {0x1B, 0x40});
  ASSERT_TRUE(printed.has_value()) << printed.error();
  // This print opens the printer itself, so 64 preamble bytes come before the 2 bytes of the
  // receipt.
  EXPECT_EQ(printer.wait_for_bytes(66).size(), 66u);
  EXPECT_TRUE(status().connected);
}

}  // namespace
}  // namespace tavelo::print_agent
