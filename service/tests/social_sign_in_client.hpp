#pragma once

// The browser's side of a social sign-in with the loopback development provider.

#include <string>

#include "service_process.hpp"

namespace tavelo::testing {

// The value of query parameter `name` in `url`, as written there ("" when absent).
std::string query_value(const std::string& url, const std::string& name);
// The session token a response sets in its cookie.
std::string session_cookie(const httplib::Result& res);

// Starts a social sign-in on the service's web origin and returns the provider page's URL.
std::string start_social_sign_in(const ServiceProcess& service, const std::string& callback);
// Opens the provider page of `page_url`'s state on `service` and chooses an account there; returns
// the answer that sends the browser back to the callback.
httplib::Result choose_dev_account(const ServiceProcess& service, const std::string& page_url,
                                   const std::string& email);

}  // namespace tavelo::testing
