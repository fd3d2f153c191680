// The service's connections and our own clients send small answers and requests at once:
// Nagle's algorithm is off on both ends of a real loopback connection, on both origins. And
// both origins keep room for many connections waiting to be accepted.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>

#include "db/migrations.hpp"
#include "db/schema.hpp"
#include "db/sqlite_database.hpp"
#include "http/server.hpp"
#include "service_process.hpp"

namespace tavelo::testing {
namespace {

struct Endpoints {
  int local_port = 0;
  int peer_port = 0;
};

std::optional<Endpoints> tcp_endpoints(int fd) {
  sockaddr_in local{};
  sockaddr_in peer{};
  socklen_t local_size = sizeof local;
  socklen_t peer_size = sizeof peer;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
      getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0 ||
      local.sin_family != AF_INET) {
    return std::nullopt;
  }
  return Endpoints{ntohs(local.sin_port), ntohs(peer.sin_port)};
}

bool nodelay(int fd) {
  int on = 0;
  socklen_t size = sizeof on;
  return getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size) == 0 && on != 0;
}

// Both ends of the open connections to `port` in this process: the client's and the one the
// service accepted.
struct Ends {
  std::vector<int> client;
  std::vector<int> accepted;
};

Ends connection_ends(int port) {
  Ends ends;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    auto endpoints = tcp_endpoints(fd);
    if (!endpoints) continue;
    if (endpoints->peer_port == port) ends.client.push_back(fd);
    if (endpoints->local_port == port) ends.accepted.push_back(fd);
  }
  return ends;
}

// How many connections the socket listening on `port` in this process keeps waiting to be
// accepted; for a listening socket Linux reports it in TCP_INFO's tcpi_sacked.
std::optional<unsigned> listen_backlog(int port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(entry.path().filename().string());
    sockaddr_in local{};
    socklen_t local_size = sizeof local;
    int listening = 0;
    socklen_t listening_size = sizeof listening;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
        local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
        getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &listening_size) != 0 ||
        listening == 0) {
      continue;
    }
    tcp_info info{};
    socklen_t info_size = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &info_size) != 0) return std::nullopt;
    return info.tcpi_sacked;
  }
  return std::nullopt;
}

class SocketOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-sockets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    settings.api_port = 0;
    settings.web_port = 0;
    settings.data_dir = dir / "data";
    settings.web_root = dir / "web";
    std::filesystem::create_directories(settings.web_root);
    std::filesystem::create_directories(settings.data_dir);
    auto opened = db::SqliteDatabase::open(settings.data_dir / "tavelo.sqlite3");
    ASSERT_TRUE(opened) << opened.error();
    db = std::move(*opened);
    ASSERT_TRUE(db::migrate(*db, db::all_migrations()));
    server = std::make_unique<http::Server>(settings, *db);
    auto bound = server->bind();
    ASSERT_TRUE(bound) << bound.error();
    server->start();
  }
  void TearDown() override {
    server.reset();
    db.reset();
    std::filesystem::remove_all(dir);
  }

  static int port_of(const std::string& origin) {
    return std::stoi(origin.substr(origin.rfind(':') + 1));
  }

  std::filesystem::path dir;
  Settings settings;
  std::unique_ptr<db::SqliteDatabase> db;
  std::unique_ptr<http::Server> server;
};

TEST_F(SocketOptions, BothEndsOfAKeptAliveConnectionSendWithoutDelay) {
  struct Case {
    std::string origin;
    std::string path;  // the connection probe on that origin
  };
  for (const auto& c : {Case{server->api_origin(), "/"}, Case{server->web_origin(), "/api/"}}) {
    SCOPED_TRACE(c.origin);
    auto port = port_of(c.origin);
    auto client = loopback_client(port);
    client.set_keep_alive(true);
    auto probe = client.Get(c.path);
    ASSERT_TRUE(probe);
    ASSERT_EQ(probe->status, 200);
    auto ends = connection_ends(port);
    ASSERT_EQ(ends.client.size(), 1u);
    ASSERT_EQ(ends.accepted.size(), 1u);
    EXPECT_TRUE(nodelay(ends.accepted.front())) << "the service's side";
    EXPECT_TRUE(nodelay(ends.client.front())) << "the client's side";
  }
}

// A burst of new connections (tills reconnecting together) must not find the queue full: the
// kernel would drop a handshake and its client wait a second before trying again.
TEST_F(SocketOptions, BothOriginsKeepRoomForManyConnectionsWaitingToBeAccepted) {
  for (const auto& origin : {server->api_origin(), server->web_origin()}) {
    SCOPED_TRACE(origin);
    auto backlog = listen_backlog(port_of(origin));
    ASSERT_TRUE(backlog) << "no listening socket found";
    EXPECT_GE(*backlog, 128u);
  }
}

}  // namespace
}  // namespace tavelo::testing
