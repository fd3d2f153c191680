#include "http/server.hpp"

#include <sys/socket.h>

#include <iostream>
#include <memory>
#include <thread>

#include "ai/outbound_settings.hpp"
#include "http/ai_chat_routes.hpp"
#include "http/connection_threads.hpp"
#include "http/cors.hpp"
#include "http/frame_guard.hpp"
#include "http/router.hpp"
#include "http/routes.hpp"
#include "http/static_files.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Room for the largest body: an AI chat question with 5 MiB of attachments in Base64. Uploads
// and JSON bodies check their own, smaller limits.
constexpr std::size_t kMaxPayload = kMaxAiChatBody;
// Connections served at once per origin; more wait for a free thread. Each slow client and
// each AI answer being streamed holds one.
constexpr std::size_t kMaxConnectionThreads = 256;

std::string status_text(int status) {
  switch (status) {
    case 400:
      return "Permintaan tidak valid.";
    case 404:
      return "Alamat tidak ditemukan.";
    case 405:
      return "Metode permintaan tidak didukung.";
    case 413:
      return "Data yang dikirim terlalu besar.";
    case 414:
      return "Alamat permintaan terlalu panjang.";
    case 416:
      return "Rentang data tidak valid.";
    default:
      return status >= 500 ? "Terjadi kesalahan pada server. Silakan coba lagi."
                           : "Permintaan tidak dapat diproses.";
  }
}

void configure(httplib::Server& server, const Settings& settings) {
  // The library writes an answer's head and body separately; with Nagle's algorithm on, the
  // body of a kept-alive connection waits for the client's delayed acknowledgement of the head
  // (up to 40 ms on Linux). Accepted sockets inherit the option from the listening one.
  server.set_tcp_nodelay(true);
  server.set_payload_max_length(kMaxPayload);
  // The library owns and deletes the queue.
  server.new_task_queue = [] { return new ConnectionThreads(kMaxConnectionThreads); };
  refuse_framing(server);
  install_cors(server, settings.allowed_origins);
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        write_error(res, HttpError{res.status, status_text(res.status), {}});
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        write_error(res, HttpError::internal(req.method + " " + req.path + ": " + what));
      });
}

// The library listens with room for five connections waiting to be accepted. Connections
// opened at the same moment (several tills, a browser's parallel requests, kept-alive
// connections the service closes after a few requests and the clients open again) overflow
// that, and the kernel drops the handshake: the client waits a whole second before it tries
// again. The socket is caught while the library makes it and given more room once bound.
constexpr int kListenBacklog = 1024;

std::expected<int, std::string> bind_port(httplib::Server& server, std::uint16_t port,
                                          const char* what) {
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  server.set_socket_options([listening](socket_t sock) {
    httplib::default_socket_options(sock);
    *listening = sock;
  });
  int bound = port;
  if (port == 0) {
    bound = server.bind_to_any_port(kLoopback);
    if (bound <= 0) return std::unexpected(std::string("cannot bind the ") + what + " origin");
  } else if (!server.bind_to_port(kLoopback, port)) {
    return std::unexpected(std::string("cannot bind the ") + what + " origin to port " +
                           std::to_string(port));
  }
  if (*listening == INVALID_SOCKET || ::listen(*listening, kListenBacklog) != 0) {
    return std::unexpected(std::string("cannot listen on the ") + what + " origin");
  }
  return bound;
}

}  // namespace

Server::Server(const Settings& settings, db::Database& db) : settings_(settings), db_(db) {}

Server::~Server() { stop(); }

std::expected<void, std::string> Server::bind() {
  configure(api_, settings_);
  configure(web_, settings_);
  auto api_port = bind_port(api_, settings_.api_port, "API");
  if (!api_port) return std::unexpected(api_port.error());
  auto web_port = bind_port(web_, settings_.web_port, "web edition");
  if (!web_port) return std::unexpected(web_port.error());
  auto ai_outbound = ai::outbound_settings(settings_);
  if (!ai_outbound) return std::unexpected(ai_outbound.error());
  services_ =
      std::make_unique<Services>(settings_, db_, "http://127.0.0.1:" + std::to_string(*api_port),
                                 "http://127.0.0.1:" + std::to_string(*web_port), *ai_outbound);
  Router router(api_, web_);
  register_routes(router, *services_);
  serve_client(web_, settings_.web_root);
  return {};
}

void Server::start() {
  api_thread_ = std::thread([this] { api_.listen_after_bind(); });
  web_thread_ = std::thread([this] { web_.listen_after_bind(); });
  // A stop() before a listener entered its accept loop would be ignored by the library and
  // leave that loop running for ever, so start() returns only once both loops run.
  while (!api_.is_running() || !web_.is_running()) std::this_thread::yield();
}

void Server::stop() {
  api_.stop();
  web_.stop();
  if (api_thread_.joinable()) api_thread_.join();
  if (web_thread_.joinable()) web_thread_.join();
}

}  // namespace tavelo::http
