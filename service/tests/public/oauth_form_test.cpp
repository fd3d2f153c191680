// Token endpoint forms are read strictly: decoded, and refused when a parameter repeats, an
// escape is malformed or the form is too large. One parameter of a callback's query is read
// leniently: its first occurrence.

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

TEST(OAuthForm, FindsTheFirstValueOfAParameter) {
  struct Case {
    std::string text;
    std::optional<std::string> value;
  };
  const std::vector<Case> cases = {
      {"nativeState=abc-123", "abc-123"},
      {"a=1&nativeState=x%2By+z&nativeState=second", "x+y z"},
      {"a=1&native%53tate=named-escaped", "named-escaped"},
      {"nativeState", ""},
      {"nativestate=wrong-case", std::nullopt},
      {"nativeState=%zz", std::nullopt},
      {"", std::nullopt},
      {"&&", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(first_form_value(c.text, "nativeState"), c.value);
  }
}

}  // namespace
}  // namespace tavelo::http
