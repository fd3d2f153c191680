// Measures the print agent in this process, with a pseudo-terminal standing in for the printer:
//  1. a warm print of a 2 KB receipt, from request to answer, against the floor that pacing
//     sets (chunks x 8 ms + 120 ms), through the host's command call and over HTTP, and against
//     the same sleeps measured in this run (on a loaded machine every sleep overshoots);
//  2. GET /v1/status round trips per second over loopback, against status calls made directly.
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "print_agent/print_agent.hpp"
#include "support/device_dir.hpp"
#include "support/pty_printer.hpp"
#include "support/raw_http.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using tavelo::print_agent::testing::DeviceDir;
using tavelo::print_agent::testing::PtyPrinter;

constexpr std::size_t kReceiptBytes = 2048;
constexpr int kPrintRounds = 7;
constexpr auto kStatusDuration = std::chrono::seconds(3);

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Print>
double median_print_seconds(Print&& print_once) {
  std::vector<double> times;
  for (int round = 0; round < kPrintRounds; ++round) {
    const auto start = Clock::now();
    if (!print_once()) return -1;
    times.push_back(seconds_since(start));
  }
  std::ranges::sort(times);
  return times[times.size() / 2];
}

// What pacing alone costs on this machine right now: the same sleeps, no device, no agent.
double measured_pacing_seconds(int chunks) {
  return median_print_seconds([&] {
    for (int chunk = 0; chunk < chunks; ++chunk) {
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    return true;
  });
}

template <class Call>
double calls_per_second(Call&& call_once) {
  const auto start = Clock::now();
  long calls = 0;
  while (Clock::now() - start < kStatusDuration) {
    if (!call_once()) return -1;
    ++calls;
  }
  return static_cast<double>(calls) / seconds_since(start);
}

}  // namespace

int main() {
  namespace agent = tavelo::print_agent;
  DeviceDir dir;
  PtyPrinter printer(dir, "rfcomm0");
  const std::uint16_t port = agent::testing::free_loopback_port();
  setenv("TAVELO_PRINT_AGENT_PORT", std::to_string(port).c_str(), 1);
  agent::start();
  if (!agent::testing::wait_until_listening(port) || !agent::connect(printer.id())) {
    std::fprintf(stderr, "bench_print_agent: the agent did not come up\n");
    return 1;
  }

  std::vector<std::uint8_t> receipt(kReceiptBytes);
  for (std::size_t i = 0; i < receipt.size(); ++i) receipt[i] = static_cast<std::uint8_t>(i);
  const std::string body = nlohmann::json{{"data", receipt}, {"printerId", printer.id()}}.dump();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30);

  const double chunks = static_cast<double>((kReceiptBytes + 63) / 64);
  const double floor = chunks * 0.008 + 0.120;
  const double command =
      median_print_seconds([&] { return agent::print(printer.id(), receipt).has_value(); });
  const double http = median_print_seconds([&] {
    const auto answer = client.Post("/v1/print", body, "application/json");
    return answer && answer->status == 200;
  });
  if (command < 0 || http < 0) {
    std::fprintf(stderr, "bench_print_agent: a print failed\n");
    return 1;
  }
  const double measured = measured_pacing_seconds(static_cast<int>(chunks));
  const auto report = [&](const char* path, double seconds) {
    std::printf(
        "print_agent warm 2 KB print via %s: %.3f s; pacing floor %.3f s: ratio %.3f (goal <= "
        "1.05); pacing measured in this run %.3f s: ratio %.3f\n",
        path, seconds, floor, seconds / floor, measured, seconds / measured);
  };
  report("command", command);
  report("HTTP", http);

  const double over_http = calls_per_second([&] {
    const auto answer = client.Get("/v1/status");
    return answer && answer->status == 200;
  });
  const double direct = calls_per_second([] { return agent::status().ok; });
  std::printf(
      "print_agent GET /v1/status: %.0f round trips/s; direct status calls: %.0f/s; ratio %.3f\n",
      over_http, direct, over_http / direct);
  return 0;
}
