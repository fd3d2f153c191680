/*
 * Gives route handlers their shared first and last steps: the caller as an Actor once access is
 * granted, and a domain failure as an HTTP error.
 */
#include "http/store_actor.hpp"

#include <charconv>

namespace tavelo::http {

HttpError failure_reply(const domain::Failure& failure) {
  if (failure.kind == domain::Failure::Kind::internal) return HttpError::internal(failure.message);
  return HttpError{domain::http_status(failure), failure.message, {}};
}

std::expected<domain::Actor, HttpError> store_actor(const Request& req, Services& services,
                                                    Need need) {
  auto access = require_store(req, services, need);
  if (!access) return std::unexpected(access.error());
  return domain::Actor{access->organization_id, access->caller.user.id};
}

std::int64_t path_id(const Request& req) {
  auto text = req.path_param(1);
  std::int64_t id = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // Overflow, an empty text or trailing characters give 0, so "12x" yields 0 rather than 12.
  if (ec != std::errc{} || ptr != text.data() + text.size()) return 0;
  return id;
}

}  // namespace tavelo::http
