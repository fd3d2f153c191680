// Reading a device's answer in a child process: a crash or a hang there is one failure, never
// the host's end.
#include "isolated_call.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "serial_service.hpp"

namespace tavelo::print_agent {
namespace {

// Reads the answer as libbluetooth's service search reads its attribute lists, from the start of
// a readable page that follows unreadable ones, so that a read before the answer always faults.
std::int32_t read_like_a_search() {
  const std::uint8_t answer[] = {0x3d, 0x22, 0x3f, 0xff, 0xff, 0x00, 0x00, 0xff, 0x14};
  const long page = ::sysconf(_SC_PAGESIZE);
  constexpr long kGuardPages = 64;
  auto* region = static_cast<std::uint8_t*>(
      ::mmap(nullptr, page * (kGuardPages + 1), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  std::uint8_t* readable = region + page * kGuardPages;
  ::mprotect(readable, page, PROT_READ | PROT_WRITE);
  std::memcpy(readable, answer, sizeof answer);

  const std::uint8_t* bytes = readable;
  int length = sizeof answer;
  std::uint8_t type = 0;
  int lists_length = 0;
  const int header = sdp_extract_seqtype(bytes, length, &type, &lists_length);
  bytes += header;
  length -= header;
  ServiceRecords records;
  for (int read = 0; read < lists_length && length > 0;) {
    int size = 0;
    sdp_record_t* record = sdp_extract_pdu(bytes, length, &size);
    if (record == nullptr) break;
    records.reset(sdp_list_append(records.release(), record));
    if (size == 0) break;
    read += size;
    bytes += size;
    length -= size;
  }
  return serial_port_channel(records.get()).value_or(0);
}

TEST(BluetoothRoadIsolation, AnswersWhatTheChildReturned) {
  EXPECT_EQ(run_isolated([] { return std::int32_t{3}; }, 5000), 3);
  EXPECT_EQ(run_isolated([] { return std::int32_t{-EHOSTDOWN}; }, 5000), -EHOSTDOWN);
}

TEST(BluetoothRoadIsolation, ACrashOrAHangIsAFailureAndLeavesNoChild) {
  struct Case {
    const char* situation;
    std::int32_t (*work)();
    int limit_ms;
    int error;
  };
  const Case cases[] = {
      {"a crash",
       [] -> std::int32_t {
         ::raise(SIGSEGV);
         return 1;
       },
       5000, EPROTO},
      {"an exit without an answer", [] -> std::int32_t { ::_exit(0); }, 5000, EPROTO},
      {"a hang",
       [] -> std::int32_t {
         for (;;) ::pause();
       },
       200, ETIMEDOUT},
      // Found by feeding libbluetooth random answers: as the attribute lists of a service
      // search these nine bytes make its record reader report a record of -65531 bytes, and its
      // search steps back by that much to read the next one.
      {"an answer libbluetooth reads out of bounds", read_like_a_search, 5000, EPROTO},
  };
  for (const Case& c : cases) {
    const auto answer = run_isolated(c.work, c.limit_ms);
    ASSERT_FALSE(answer.has_value()) << c.situation;
    EXPECT_EQ(answer.error(), c.error) << c.situation;
    // The child was reaped: this process has none left.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << c.situation;
    EXPECT_EQ(errno, ECHILD) << c.situation;
  }
}

}  // namespace
}  // namespace tavelo::print_agent
