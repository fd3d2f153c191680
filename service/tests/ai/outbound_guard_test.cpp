// A user-given base URL never reaches the service's own machine: every loopback spelling is
// refused after resolution while a listener on the target port proves that nothing connected.
// Only loopback addresses appear here, so a failing guard still sends nothing off the machine.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ai/chat_stream.hpp"
#include "ai/fake_provider.hpp"
#include "ai/outbound_settings.hpp"

namespace tavelo::testing {
namespace {

// A TCP listener that never accepts on its own: a connection that reached it waits in the
// backlog, where connected() finds it.
class Listener {
 public:
  // Port 0 lets the kernel pick a free port, which the constructor reads back at the end. Passing
  // a port number instead puts a second listener on the same number in the other address family.
  explicit Listener(int family, int port = 0) {
    // SOCK_NONBLOCK makes accept() return -1 at once when the backlog is empty. With a blocking
    // socket, connected() would hang in the very case the tests hope for.
    fd_ = socket(family, SOCK_STREAM | SOCK_NONBLOCK, 0);
    EXPECT_GE(fd_, 0);
    int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage addr{};
    socklen_t size = 0;
    if (family == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<std::uint16_t>(port));
      inet_pton(AF_INET, "127.0.0.1", &v4->sin_addr);
      size = sizeof(sockaddr_in);
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<std::uint16_t>(port));
      v6->sin6_addr = in6addr_loopback;
      size = sizeof(sockaddr_in6);
    }
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), size), 0) << "bind";
    EXPECT_EQ(listen(fd_, 16), 0);
    // Overwrites addr with the address really bound. Without this, port_ would stay 0 for a
    // listener that asked for a free port.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&addr)->sin_port
                                    : reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  }
  ~Listener() { close(fd_); }

  int port() const { return port_; }
  // Takes one waiting connection out of the backlog and closes it, so asking changes the answer:
  // after a single connection, the first call gives true and the next one false.
  bool connected() const {
    int client = accept(fd_, nullptr, nullptr);
    if (client < 0) return false;
    close(client);
    return true;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A refusal arrives inside a stream that has already begun, so the HTTP status is 200 and the 400
// stands in the last event. The ASSERT on last() keeps the later lines from dereferencing null,
// but it ends this helper alone; the calling test goes on to its next case.
void expect_refused(const ChatReply& reply, const std::string& label) {
  ASSERT_EQ(reply.status, 200) << label;
  ASSERT_NE(reply.last(), nullptr) << label;
  EXPECT_EQ(reply.last()->value("type", ""), "error") << label << reply.last()->dump();
  EXPECT_EQ((*reply.last())["status"], 400) << label;
  EXPECT_EQ(reply.last()->value("code", ""), "invalid_base_url") << label;
}

TEST(OutboundGuard, LoopbackSpellingsAreRefusedAndNothingConnects) {
  ServiceProcess service;
  StoreClient store(service, "penjaga");
  Listener v4(AF_INET);
  // Takes the number the kernel gave v4, so one port in the URL points at a live listener whether
  // the host resolves to IPv4 or IPv6.
  Listener v6(AF_INET6, v4.port());
  auto port = std::to_string(v4.port());
  for (const std::string host : {"127.0.0.1", "[::1]", "localhost", "2130706433", "0177.0.0.1",
                                 "127.1", "[::ffff:127.0.0.1]"}) {
    auto url = "https://" + host + ":" + port + "/v1";
    for (const char* format : {"openai", "anthropic", "gemini"}) {
      expect_refused(post_chat(service, store, chat_question(store, format, url, "sk-rahasia")),
                     url);
    }
  }
  EXPECT_FALSE(v4.connected());
  EXPECT_FALSE(v6.connected());
}

TEST(OutboundGuard, TheTestAllowanceOpensOnlyTheFakeProvider) {
  Listener target(AF_INET);
  FakeProvider provider(target.port());
  ServiceProcess service(
      {"--ai-test-provider", provider.address(), "--ai-test-ca", provider.certificate()});
  StoreClient store(service, "penjaga-uji");

  // Same host as an allowed loopback provider could have, but the listener's port, so the refusal
  // shows that the allowance does not cover loopback as a whole.
  auto other = "https://127.0.0.1:" + std::to_string(target.port()) + "/v1";
  expect_refused(post_chat(service, store, chat_question(store, "openai", other, kFakeProviderKey)),
                 other);

  // The fake provider answers with a redirect to the listener, which is never followed.
  auto reply =
      post_chat(service, store,
                chat_question(store, "openai", provider.base_url("redirect"), kFakeProviderKey));
  ASSERT_NE(reply.last(), nullptr);
  EXPECT_EQ(reply.last()->value("code", ""), "provider_redirect") << reply.last()->dump();
  EXPECT_FALSE(target.connected());
}

TEST(OutboundGuard, TheTestAllowanceAcceptsOnlyLoopbackWithItsCertificate) {
  struct Case {
    const char* provider;
    const char* ca;
    bool accepted;
  };
  for (const auto& c :
       {Case{"127.0.0.1:8443", "/tmp/ca.pem", true}, Case{"[::1]:8443", "/tmp/ca.pem", true},
        Case{"10.0.0.1:443", "/tmp/ca.pem", false},
        Case{"169.254.169.254:80", "/tmp/ca.pem", false},
        Case{"localhost:8443", "/tmp/ca.pem", false}, Case{"127.0.0.1", "/tmp/ca.pem", false},
        Case{"127.0.0.1:8443", "", false}, Case{"", "/tmp/ca.pem", false}, Case{"", "", true}}) {
    Settings settings;
    settings.ai_test_provider = c.provider;
    settings.ai_test_ca = c.ca;
    EXPECT_EQ(ai::outbound_settings(settings).has_value(), c.accepted) << c.provider << " " << c.ca;
  }
}

}  // namespace
}  // namespace tavelo::testing
