/*
 * Forwards TCP connections between loopback ports and delays the bytes in both directions. An
 * acceptor thread pairs each client with a new upstream connection in a link, and a link runs two
 * lanes, one per direction. Each lane has a reader that stamps chunks with a due time and a writer
 * that sends them when it comes, joined by a queue under a mutex. Teardown goes from the acceptor
 * to the links, and in each link from socket shutdown to thread joins to close.
 */
#include "delay_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <stdexcept>
#include <string>

namespace tavelo::bench {
namespace {

using Clock = std::chrono::steady_clock;

int loopback_socket() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("delay proxy: no socket");
  // Without TCP_NODELAY, small chunks could be held back by the kernel on top of the chosen delay.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

bool write_all(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // `send` may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
    // an error return instead of a SIGPIPE that would end the process.
    auto n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One direction of a connection: a reader takes chunks off one socket as they come and a
// writer hands each to the other socket once its time is up.
class Lane {
 public:
  Lane(int from, int to, std::chrono::microseconds delay) : from_(from), to_(to), delay_(delay) {
    // The threads start in the constructor body, once the mutex, queue and flag they use have been
    // initialized.
    reader_ = std::thread([this] { read(); });
    writer_ = std::thread([this] { write(); });
  }
  // Blocks until both threads end. The reader may be waiting in `recv`, so the owner must shut the
  // sockets down first.
  ~Lane() {
    reader_.join();
    writer_.join();
  }

 private:
  void read() {
    std::string buffer(64 * 1024, '\0');
    while (true) {
      auto n = ::recv(from_, buffer.data(), buffer.size(), 0);
      // Taken only after `recv` returns, so a reader waiting for data never blocks the writer.
      std::lock_guard lock(mutex_);
      if (n <= 0) {
        closed_ = true;
        ready_.notify_one();
        return;
      }
      // Due times count from arrival, not from the previous send: with a 500 us delay, chunks
      // arriving at 0 and 100 us leave at 500 and 600 us, not 500 and 1000.
      queue_.emplace_back(Clock::now() + delay_, buffer.substr(0, static_cast<std::size_t>(n)));
      ready_.notify_one();
    }
  }

  void write() {
    while (true) {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return closed_ || !queue_.empty(); });
      // Empty here means closed as well, so chunks still queued when the source closes are
      // delivered first.
      if (queue_.empty()) break;
      auto [due, data] = std::move(queue_.front());
      queue_.pop_front();
      // Released before the sleep, so the reader can go on queueing and stamping chunks meanwhile.
      lock.unlock();
      std::this_thread::sleep_until(due);
      if (!write_all(to_, data)) break;
    }
    // The other side learns that this one has finished sending.
    ::shutdown(to_, SHUT_WR);
  }

  int from_, to_;
  std::chrono::microseconds delay_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<Clock::time_point, std::string>> queue_;
  bool closed_ = false;
  std::thread reader_, writer_;
};

}  // namespace

struct DelayProxy::Link {
  Link(int client, int server, std::chrono::microseconds delay)
      : client_fd(client),
        server_fd(server),
        up(std::make_unique<Lane>(client, server, delay)),
        down(std::make_unique<Lane>(server, client, delay)) {}
  ~Link() {
    ::shutdown(client_fd, SHUT_RDWR);
    ::shutdown(server_fd, SHUT_RDWR);
    // The shutdowns above wake threads blocked on the sockets, so these joins can finish. Closing
    // must wait for them, or a thread could use a descriptor number already given to another
    // socket.
    up.reset();
    down.reset();
    ::close(client_fd);
    ::close(server_fd);
  }
  int client_fd, server_fd;
  std::unique_ptr<Lane> up, down;
};

DelayProxy::DelayProxy(int upstream_port, std::chrono::microseconds one_way)
    : upstream_port_(upstream_port), one_way_(one_way) {
  listener_ = loopback_socket();
  int one = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  // Port 0 lets the kernel pick a free port; getsockname reads it back below.
  auto address = loopback(0);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 1024) != 0) {
    throw std::runtime_error("delay proxy: cannot listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and port are ready.
  acceptor_ = std::thread([this] { accept_loop(); });
}

DelayProxy::~DelayProxy() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  // After this join no new link can appear, so the listener can be closed and the links cleared.
  acceptor_.join();
  ::close(listener_);
  std::lock_guard lock(links_mutex_);
  links_.clear();
}

void DelayProxy::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 100 ms limit makes the loop look at `stopping_` regularly even when no client connects.
    if (::poll(&waiting, 1, 100) <= 0) continue;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int server = loopback_socket();
    auto address = loopback(upstream_port_);
    // If the upstream refuses, the client just sees its connection close and the proxy goes on
    // accepting.
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(server);
      ::close(client);
      continue;
    }
    std::lock_guard lock(links_mutex_);
    links_.push_back(std::make_unique<Link>(client, server, one_way_));
  }
}

}  // namespace tavelo::bench
