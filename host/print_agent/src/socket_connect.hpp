#pragma once

#include <sys/time.h>

namespace tavelo::print_agent {

// Waits up to `limit_ms` for a non-blocking connect on `socket` to finish: 0 once connected,
// its errno otherwise (ETIMEDOUT when the limit passes).
int finish_connect(int socket, int limit_ms);

// Puts a connected socket back in blocking mode, with `limit` on every send and receive, so
// that a peer that stops answering fails the call instead of holding it: 0, or the errno.
int block_with_limit(int socket, const timeval& limit);

}  // namespace tavelo::print_agent
