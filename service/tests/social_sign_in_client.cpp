/*
 * Plays the browser through a social sign-in, one request per step. Starting the sign-in yields
 * the provider page's URL; choosing an account takes the state out of that URL, loads the form and
 * posts it, and hands the redirect back for the caller to follow.
 */
#include "social_sign_in_client.hpp"

#include <gtest/gtest.h>

#include "query_escape.hpp"

namespace tavelo::testing {

std::string query_value(const std::string& url, const std::string& name) {
  auto start = url.find("&" + name + "=");
  if (start == std::string::npos) start = url.find("?" + name + "=");
  if (start == std::string::npos) return "";
  // Skips the separator, the name and the equals sign: for "state" in "/p?state=ab&x=1" the match
  // is at 2, and 2 + 5 + 2 = 9 is the 'a'.
  start += name.size() + 2;
  return url.substr(start, url.find('&', start) - start);
}

std::string session_cookie(const httplib::Result& res) {
  auto header = res->get_header_value("Set-Cookie");
  auto start = header.find("tavelo_session=") + std::string("tavelo_session=").size();
  return header.substr(start, header.find(';', start) - start);
}

std::string start_social_sign_in(const ServiceProcess& service, const std::string& callback) {
  auto res = service.web().Post(
      "/auth/sign-in/social", {{"Origin", service.web_origin()}},
      Json{{"provider", "google"}, {"callbackURL", callback}, {"disableRedirect", true}}.dump(),
      "application/json");
  EXPECT_TRUE(res);
  // EXPECT only records the failure, so the function must leave before `res` is dereferenced.
  if (!res) return "";
  EXPECT_EQ(res->status, 200) << res->body;
  auto body = body_of(res);
  EXPECT_EQ(body["redirect"], false);
  return body["url"].is_string() ? body["url"].get<std::string>() : "";
}

httplib::Result choose_dev_account(const ServiceProcess& service, const std::string& page_url,
                                   const std::string& email) {
  auto web = service.web();
  auto state = query_value(page_url, "state");
  auto page = web.Get("/auth/dev-sign-in?state=" + state);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("<form"), std::string::npos);
  // `state` goes back exactly as the URL carried it, still escaped; only the raw email needs
  // escaping here.
  auto chosen = web.Post("/auth/dev-sign-in",
                         "state=" + state + "&email=" + tavelo::query_escape(email) + "&name=Joko",
                         "application/x-www-form-urlencoded");
  EXPECT_EQ(chosen->status, 302);
  return chosen;
}

}  // namespace tavelo::testing
