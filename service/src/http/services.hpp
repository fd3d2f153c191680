#pragma once

#include <chrono>
#include <string>

#include "ai/provider_client.hpp"
#include "auth/rate_limiter.hpp"
#include "auth/social_states.hpp"
#include "db/database.hpp"
#include "settings.hpp"

namespace tavelo::http {

// What route handlers share. Lives as long as both listeners.
struct Services {
  Services(const Settings& settings, db::Database& db, std::string api_origin,
           std::string web_origin, ai::OutboundSettings ai_outbound = {})
      : settings(settings),
        db(db),
        api_origin(std::move(api_origin)),
        web_origin(std::move(web_origin)),
        ai_outbound(std::move(ai_outbound)) {}

  const Settings& settings;
  db::Database& db;
  std::string api_origin;  // e.g. "http://127.0.0.1:8780"
  std::string web_origin;  // e.g. "http://127.0.0.1:8781"
  ai::OutboundSettings ai_outbound;
  // Failed sign-ins: per account and per client address. Unauthenticated OAuth requests that
  // store something: per client address. One window for all, since recording an attempt
  // sweeps every key's attempts older than the recorder's window.
  static constexpr std::chrono::minutes kAttemptWindow{15};
  auth::RateLimiter account_attempts{db, 5, kAttemptWindow};
  auth::RateLimiter address_attempts{db, 20, kAttemptWindow};
  auth::RateLimiter client_registrations{db, 30, kAttemptWindow};
  auth::RateLimiter authorization_requests{db, 60, kAttemptWindow};
  auth::SocialStates social{db};
};

}  // namespace tavelo::http
