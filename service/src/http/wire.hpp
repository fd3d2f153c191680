#pragma once

// JSON shapes of accounts, sessions, stores and members as the client reads them.

#include "db/organizations_store.hpp"
#include "db/sessions_store.hpp"
#include "http/router.hpp"
#include "http/services.hpp"

namespace tavelo::http {

Json user_json(const db::User& user);
// `token` is included only when the caller hands it to the client.
Json session_json(const db::Session& session, const std::optional<std::string>& token);
Json organization_json(const Request& req, const Services& services, const db::Organization& org);
Json member_json(const db::Member& member);

}  // namespace tavelo::http
