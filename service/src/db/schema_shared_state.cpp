#include "db/schema_shared_state.hpp"

namespace tavelo::db {
namespace {

// One row per failure, so that two instances recording at once both count. `limit_key` names
// what is limited ("account:<email>", "address:<ip>"). States and codes are kept as digests so
// that a copy of the database completes no sign-in. Only text columns: both dialects read the
// same statements, and ISO 8601 times compare as text in each.
constexpr const char* kTables = R"sql(
CREATE TABLE sign_in_failures (
  limit_key TEXT NOT NULL,
  failed_at TEXT NOT NULL
);
CREATE INDEX sign_in_failures_key ON sign_in_failures(limit_key, failed_at);
CREATE INDEX sign_in_failures_time ON sign_in_failures(failed_at);
CREATE TABLE social_sign_ins (
  state_digest TEXT PRIMARY KEY,
  provider TEXT NOT NULL,
  callback_url TEXT NOT NULL,
  error_callback_url TEXT,
  new_user_callback_url TEXT,
  transfer_state TEXT,
  expires_at TEXT NOT NULL,
  code_digest TEXT,
  subject TEXT,
  email TEXT,
  name TEXT
);
CREATE INDEX social_sign_ins_expiry ON social_sign_ins(expires_at);
)sql";

}  // namespace

std::vector<Migration> shared_state_migrations() {
  return {
      {900, "sign-in limits and social sign-ins shared by every instance", kTables, kTables},
  };
}

}  // namespace tavelo::db
