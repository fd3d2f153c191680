/*
 * Checks which addresses the default allow list lets the opener pass on, then the glob matcher by
 * itself. The address cases pair accepted forms with close variants that differ in scheme, host,
 * path or stray characters, so loosening a pattern shows up as a failed case.
 */
#include "opener/opener_allowlist.hpp"

#include <gtest/gtest.h>

namespace {

using tavelo::opener::default_allow_list;
using tavelo::opener::is_url_allowed;

struct OpenCase {
  std::string url;
  bool allowed;
};

class OpenerAllowList : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenerAllowList, AllowsOnlyTheListedAddresses) {
  EXPECT_EQ(is_url_allowed(GetParam().url, default_allow_list()), GetParam().allowed)
      << GetParam().url;
}

// Upper case in scheme and host is accepted. The deep link needs "install" followed directly by
// "?", so "install?" passes with nothing after it while "installer?x" does not.
// "https:example.com" lacks the slashes, and a space or newline inside an otherwise matching
// address refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenerAllowList,
    testing::Values(
        OpenCase{"https://example.com/any/path?q=1", true}, OpenCase{"http://example.com", true},
        OpenCase{"HTTPS://Example.com/", true}, OpenCase{"mailto:toko@example.com", true},
        OpenCase{"tel:+6281234567", true},
        OpenCase{"http://127.0.0.1:8781/auth/desktop-sign-in?state=abc", true},
        OpenCase{"https://accounts.google.com/o/oauth2/v2/auth", true},
        OpenCase{"https://ep-x.aws.neon.tech/neondb/auth", true},
        OpenCase{"cursor://anysphere.cursor-deeplink/mcp/install?name=tavelo&config=e30=", true},
        OpenCase{"cursor://anysphere.cursor-deeplink/mcp/install?", true},
        OpenCase{"cursor://anysphere.cursor-deeplink/settings", false},
        OpenCase{"cursor://anysphere.cursor-deeplink/mcp/installer?x", false},
        OpenCase{"cursor://someone-else/mcp/install?name=x", false},
        OpenCase{"vscode://anysphere.cursor-deeplink/mcp/install?x", false},
        OpenCase{"file:///etc/passwd", false}, OpenCase{"javascript:alert(1)", false},
        OpenCase{"tavelo://oauth/callback?token=a&state=b", false},
        OpenCase{"ftp://example.com/file", false}, OpenCase{"https:example.com", false},
        OpenCase{"https://exa mple.com", false}, OpenCase{"https://example.com/\n", false},
        OpenCase{"", false}, OpenCase{":https://x", false}));

// A pattern has to cover the whole text: "a*c" fails on "abcd" because the "d" is left over. In
// "a*c*e" the stars take "b" and "d" from "abcde".
TEST(GlobMatch, StarMatchesAnyTextIncludingNone) {
  using tavelo::opener::glob_match;
  EXPECT_TRUE(glob_match("a*", "a"));
  EXPECT_TRUE(glob_match("a*c*e", "abcde"));
  EXPECT_TRUE(glob_match("*", ""));
  EXPECT_FALSE(glob_match("a*c", "abcd"));
  EXPECT_FALSE(glob_match("abc", "ab"));
}

}  // namespace
