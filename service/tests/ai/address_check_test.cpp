// The outbound address check, decided without ever connecting: numeric spellings only (no
// name here reaches a resolver, "localhost" is refused before any lookup).

#include "ai/address_check.hpp"

#include <gtest/gtest.h>

#include "ai/base_url.hpp"

namespace tavelo::ai {
namespace {

// One spelling of a host and whether the check lets it through. A refused row has to end in
// `forbidden`; spellings that cannot be parsed have a test of their own, because they end in
// `malformed`.
struct HostCase {
  const char* host;
  bool allowed;
};

class HostCheck : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostCheck, RefusesEveryNonPublicForm) {
  auto [host, allowed] = GetParam();
  // The empty allowance makes no exception, so the answer depends on the address alone.
  auto result = resolve_public_host(host, 443, OutboundAllowance{});
  EXPECT_EQ(result.has_value(), allowed) << host;
  if (!allowed) {
    // Stops before error() is read, which needs a result without a value.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), HostRefusal::forbidden) << host;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostCheck,
    ::testing::Values(HostCase{"127.0.0.1", false}, HostCase{"127.0.0.2", false},
                      HostCase{"::1", false}, HostCase{"[::1]", false},
                      HostCase{"::ffff:127.0.0.1", false}, HostCase{"[::ffff:7f00:1]", false},
                      HostCase{"0.0.0.0", false}, HostCase{"::", false},
                      HostCase{"10.0.0.1", false}, HostCase{"172.16.0.1", false},
                      HostCase{"172.31.255.255", false}, HostCase{"192.168.1.1", false},
                      HostCase{"169.254.169.254", false}, HostCase{"100.64.0.1", false},
                      HostCase{"fc00::1", false}, HostCase{"fd00:ec2::254", false},
                      HostCase{"fe80::1", false}, HostCase{"ff02::1", false},
                      HostCase{"64:ff9b::a00:1", false}, HostCase{"2002:7f00:1::", false},
                      HostCase{"::127.0.0.1", false},
                      // Loopback spelt as one decimal number, in octal, in hex, shortened.
                      HostCase{"2130706433", false}, HostCase{"0177.0.0.1", false},
                      HostCase{"017700000001", false}, HostCase{"0x7f.0.0.1", false},
                      HostCase{"0x7f000001", false}, HostCase{"127.1", false},
                      HostCase{"127.0.0.1.", false}, HostCase{"localhost", false},
                      HostCase{"LocalHost.", false}, HostCase{"api.localhost", false},
                      // Public addresses pass the check (nothing here connects to them).
                      HostCase{"8.8.8.8", true}, HostCase{"172.32.0.1", true},
                      HostCase{"2606:4700::1111", true}, HostCase{"[2001:4860::8888]", true}));

// Every IPv6 form that carries an IPv4 address is judged by that address: a loopback or
// private one inside is refused, a public one inside passes.
INSTANTIATE_TEST_SUITE_P(
    EmbeddedIpv4, HostCheck,
    ::testing::Values(
        // IPv4-mapped ::ffff:0:0/96
        HostCase{"::ffff:10.1.2.3", false}, HostCase{"::ffff:8.8.8.8", true},
        // IPv4-translated ::ffff:0:0:0/96
        HostCase{"[::ffff:0:127.0.0.1]", false}, HostCase{"::ffff:0:7f00:1", false},
        HostCase{"::ffff:0:169.254.169.254", false}, HostCase{"::ffff:0:8.8.8.8", true},
        // IPv4-compatible ::/96
        HostCase{"::192.168.0.1", false}, HostCase{"::8.8.8.8", true},
        // NAT64, well-known prefix and local-use prefix
        HostCase{"64:ff9b::127.0.0.1", false}, HostCase{"64:ff9b::8.8.8.8", true},
        HostCase{"64:ff9b:1::808:808", false}, HostCase{"64:ff9b:1:7f00:1::", false},
        // 6to4 2002::/16
        HostCase{"2002:a9fe:a9fe::1", false}, HostCase{"2002:808:808::1", true},
        // Teredo 2001::/32: server 8.8.8.8, client stored inverted (127.0.0.1, then 8.8.8.8)
        HostCase{"2001:0:808:808::80ff:fffe", false}, HostCase{"2001:0:808:808::f7f7:f7f7", true},
        // ... and a private Teredo server
        HostCase{"2001:0:a00:1::f7f7:f7f7", false}));

TEST(HostCheck, MalformedNumericHostsAreRefusedWithoutALookup) {
  // Each host breaks one rule: a part above 255, five parts, a bracket left open, a zone id, a
  // space.
  for (const char* host : {"256.0.0.1", "1.2.3.4.5", "[::1", "fe80::1%eth0", "a b"}) {
    auto result = resolve_public_host(host, 443, OutboundAllowance{});
    // A host that is wrongly accepted ends the test, so the hosts after it are not tried.
    ASSERT_FALSE(result.has_value()) << host;
    EXPECT_EQ(result.error(), HostRefusal::malformed) << host;
  }
}

// The allowance holds one address together with one port, and both have to match.
TEST(HostCheck, TheTestAllowanceOpensExactlyOneAddressAndPort) {
  auto allowed = parse_numeric_host("127.0.0.1").address;
  ASSERT_TRUE(allowed.has_value());
  OutboundAllowance allowance{allowed, 5000};
  EXPECT_TRUE(resolve_public_host("127.0.0.1", 5000, allowance).has_value());
  // From here each call departs from the allowance in one way: another port, another loopback
  // address, the IPv6 loopback, and last the name. "localhost" stays refused although it commonly
  // stands for the allowed address, because the allowance does not cover names.
  EXPECT_FALSE(resolve_public_host("127.0.0.1", 5001, allowance).has_value());
  EXPECT_FALSE(resolve_public_host("127.0.0.2", 5000, allowance).has_value());
  EXPECT_FALSE(resolve_public_host("::1", 5000, allowance).has_value());
  EXPECT_FALSE(resolve_public_host("localhost", 5000, allowance).has_value());
}

// A URL and the parts expected from it. For a refused URL the host, port and path are placeholders
// that the test does not read.
struct UrlCase {
  const char* text;
  bool valid;
  const char* host;
  int port;
  const char* path;
};

class BaseUrlParse : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BaseUrlParse, AcceptsOnlyPlainHttpsUrls) {
  auto c = GetParam();
  auto url = parse_base_url(c.text);
  // Has to stop on a mismatch, since the checks below read the parts of a URL that was accepted.
  ASSERT_EQ(url.has_value(), c.valid) << c.text;
  if (!c.valid) return;
  EXPECT_EQ(url->host, c.host);
  EXPECT_EQ(url->port, c.port);
  EXPECT_EQ(url->path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaseUrlParse,
    ::testing::Values(UrlCase{"https://api.openai.com/v1", true, "api.openai.com", 443, "/v1"},
                      UrlCase{"HTTPS://api.perplexity.ai", true, "api.perplexity.ai", 443, ""},
                      UrlCase{"https://example.com:8443/api/v1/", true, "example.com", 8443,
                              "/api/v1"},
                      UrlCase{"https://[::1]:9/v1", true, "::1", 9, "/v1"},
                      UrlCase{"http://api.openai.com/v1", false, "", 0, ""},
                      UrlCase{"https://user:pw@api.openai.com/v1", false, "", 0, ""},
                      UrlCase{"https://api.openai.com@127.0.0.1/v1", false, "", 0, ""},
                      UrlCase{"https://api.openai.com/v1?x=1", false, "", 0, ""},
                      UrlCase{"https://api.openai.com/v1#top", false, "", 0, ""},
                      UrlCase{"https://api.openai.com:0/v1", false, "", 0, ""},
                      UrlCase{"https://api.openai.com:70000/v1", false, "", 0, ""},
                      UrlCase{"https:///v1", false, "", 0, ""},
                      UrlCase{"https://a.com/v1 x", false, "", 0, ""},
                      UrlCase{"ftp://a.com", false, "", 0, ""}));

}  // namespace
}  // namespace tavelo::ai
