/*
 * Serves one connection, request after request, until the keep-alive count runs out or a wait,
 * failure, close or timeout ends the loop. The socket is then shut down and closed.
 */
#include "http/guarded_server.hpp"

#include <sys/socket.h>
#include <unistd.h>

namespace tavelo::http {

bool GuardedServer::process_and_close_socket(socket_t sock) {
  RequestStream stream(sock, pace_);
  // The library marks a stopped server by its listening socket.
  std::function<bool()> stopped = [this] { return svr_sock_ == INVALID_SOCKET; };
  bool served = false;
  for (auto left = keep_alive_max_count_; left > 0; --left) {
    if (!stream.wait_for_request(std::chrono::seconds(keep_alive_timeout_sec_), stopped)) break;
    stream.begin_request();
    bool closed = false;
    // left == 1 marks the last request allowed on this connection.
    served = process_request(stream, left == 1, closed,
                             [](httplib::Request& req) { req.ranges.clear(); });
    if (!served || closed || stream.timed_out()) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace tavelo::http
