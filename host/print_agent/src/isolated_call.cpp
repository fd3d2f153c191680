#include "isolated_call.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "unique_fd.hpp"

namespace tavelo::print_agent {
namespace {

// Reads the child's answer, waiting at most until `deadline`: 0 once read, else the errno.
int read_answer(int pipe, std::int32_t& answer, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd watched{.fd = pipe, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return errno;
    if (ready == 0) return ETIMEDOUT;
    const ssize_t got = ::read(pipe, &answer, sizeof answer);
    if (got < 0 && errno == EINTR) continue;
    // A pipe closed without a whole answer: the child died before it wrote one.
    return got == sizeof answer ? 0 : EPROTO;
  }
}

}  // namespace

std::expected<std::int32_t, int> run_isolated(const std::function<std::int32_t()>& work,
                                              int limit_ms) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
  UniqueFd reader(ends[0]);
  UniqueFd writer(ends[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  const pid_t child = ::fork();
  if (child < 0) return std::unexpected(errno);
  if (child == 0) {
    // A crash here is expected and answered; it needs no core file.
    const rlimit no_core{.rlim_cur = 0, .rlim_max = 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    const std::int32_t answer = work();
    const ssize_t written = ::write(writer.get(), &answer, sizeof answer);
    ::_exit(written == sizeof answer ? 0 : 1);
  }
  writer.reset();
  std::int32_t answer = 0;
  const int error = read_answer(reader.get(), answer, deadline);
  if (error != 0) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (error != 0) return std::unexpected(error);
  return answer;
}

}  // namespace tavelo::print_agent
