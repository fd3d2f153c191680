// Token endpoint forms are read strictly: decoded, and refused when a parameter repeats, an
// escape is malformed or the form is too large.

#include "http/oauth_form.hpp"

#include <gtest/gtest.h>

namespace tavelo::http {
namespace {

TEST(OAuthForm, ReadsStrictly) {
  struct Case {
    std::string body;
    std::optional<OAuthForm> fields;  // nullopt: refused
  };
  const std::vector<Case> cases = {
      {"grant_type=refresh_token&refresh_token=a%2Bb+c",
       OAuthForm{{"grant_type", "refresh_token"}, {"refresh_token", "a+b c"}}},
      {"&code=&flag&", OAuthForm{{"code", ""}, {"flag", ""}}},
      {"", OAuthForm{}},
      {"code=a&code=b", std::nullopt},
      {"code=%4", std::nullopt},
      {"code=%zz", std::nullopt},
      {"=value", std::nullopt},
      {"code=" + std::string(8200, 'a'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 60));
    auto form = parse_oauth_form(c.body);
    ASSERT_EQ(form.has_value(), c.fields.has_value());
    if (form) {
      EXPECT_EQ(*form, *c.fields);
    }
  }
  std::string many;
  for (int n = 0; n < 33; ++n) many += "p" + std::to_string(n) + "=1&";
  EXPECT_FALSE(parse_oauth_form(many));
}

}  // namespace
}  // namespace tavelo::http
