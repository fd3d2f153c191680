#pragma once

#include <httplib.h>

#include "http/request_stream.hpp"

namespace tavelo::http {

// The HTTP library's server with each connection read through a RequestStream, so that no
// request takes longer to arrive than its pace allows, and with the library's own handling
// of Range headers switched off: it answers any number of ranges of any response, each a full
// copy, which lets one short request multiply an answer many times over. Files serve their
// own ranges (file_reply).
class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(RequestPace pace = {}) : pace_(pace) {}

 private:
  bool process_and_close_socket(socket_t sock) override;

  RequestPace pace_;
};

}  // namespace tavelo::http
