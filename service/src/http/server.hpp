#pragma once

#include <httplib.h>

#include <expected>
#include <memory>
#include <string>
#include <thread>

#include "http/guarded_server.hpp"
#include "http/services.hpp"

namespace tavelo::http {

// The two loopback listeners: the API origin (REST at the root, sign-in under /auth) and the
// web edition origin (the client, REST under /api, sign-in under /auth).
class Server {
 public:
  Server(const Settings& settings, db::Database& db);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds both ports (0 picks a free one) and registers every route.
  std::expected<void, std::string> bind();
  const std::string& api_origin() const { return services_->api_origin; }
  const std::string& web_origin() const { return services_->web_origin; }

  // Serves on two threads until stop().
  void start();
  // Stops accepting, lets running requests finish, joins the threads.
  void stop();

 private:
  const Settings& settings_;
  db::Database& db_;
  GuardedServer api_;
  GuardedServer web_;
  std::unique_ptr<Services> services_;
  std::thread api_thread_;
  std::thread web_thread_;
};

}  // namespace tavelo::http
