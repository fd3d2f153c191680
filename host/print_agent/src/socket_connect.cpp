/*
 * Completes a connect that was started in non-blocking mode, then gives the socket blocking calls
 * with a time limit. Both steps report 0 or an errno value, and the connect has to be finished
 * first.
 */
#include "socket_connect.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace tavelo::print_agent {

int finish_connect(int socket, int limit_ms) {
  pollfd watched{.fd = socket, .events = POLLOUT, .revents = 0};
  int ready = 0;
  do {
    ready = ::poll(&watched, 1, limit_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  int error = 0;
  socklen_t length = sizeof error;
  // poll also wakes for a connect that failed, so only SO_ERROR tells the outcome.
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

int block_with_limit(int socket, const timeval& limit) {
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  if (::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0 ||
      ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) {
    return errno;
  }
  return 0;
}

}  // namespace tavelo::print_agent
