/*
 * Builds the ordered list of schema changes for the database. The entry written out here creates
 * the tables for organizations, users, their identities, sessions and memberships; the others come
 * from the functions of the included schema headers, and all_migrations joins them into one
 * vector. The entry here carries its SQL twice, first for SQLite and then for PostgreSQL, so a
 * change to one text needs its counterpart in the other. These functions only build values and run
 * no SQL themselves.
 */
#include "db/schema.hpp"

#include "db/schema_ai_connect.hpp"
#include "db/schema_ai_history.hpp"
#include "db/schema_figure_upkeep.hpp"
#include "db/schema_offline_mutations.hpp"
#include "db/schema_read_indexes.hpp"
#include "db/schema_sale_corrections.hpp"
#include "db/schema_sale_figures.hpp"
#include "db/schema_shared_state.hpp"
#include "db/schema_store_data.hpp"
#include "db/schema_uploaded_images.hpp"

namespace tavelo::db {

// Organizations are created before users, and users before the tables that refer to them, because
// PostgreSQL accepts a foreign key only to a table that already exists. The keys are declared so
// that deleting a user removes its identities, sessions and memberships, while deleting an
// organization removes its memberships but only clears active_organization_id in users.
std::vector<Migration> account_migrations() {
  // Whole numbers are INTEGER for SQLite, which holds up to 64 bits in such a column, but BIGINT
  // for PostgreSQL, whose INTEGER has 32. Only organizations and members get a rowid column in the
  // PostgreSQL text, so ordering another of these tables by rowid would fail there. The added
  // round goes through numeric because PostgreSQL's own two-argument round does not take double
  // precision.
  return {
      {1, "accounts, sessions, stores and members", R"sql(
CREATE TABLE organizations (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  logo TEXT,
  metadata TEXT,
  metadata_is_object INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  image TEXT,
  password_hash TEXT,
  email_verified INTEGER NOT NULL DEFAULT 0,
  active_organization_id TEXT REFERENCES organizations(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE user_identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (provider, subject)
);
CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  ip_address TEXT,
  user_agent TEXT,
  transfer_state TEXT
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE members (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('admin', 'user')),
  created_at TEXT NOT NULL,
  UNIQUE (organization_id, user_id)
);
CREATE INDEX members_user ON members(user_id);
)sql",
       R"sql(
-- Lists order rows of equal times by the order they were added, which SQLite numbers in every
-- table's rowid; here that number is a column of the same name.
CREATE TABLE organizations (
  id TEXT PRIMARY KEY,
  rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE,
  name TEXT NOT NULL,
  slug TEXT NOT NULL UNIQUE,
  logo TEXT,
  metadata TEXT,
  metadata_is_object BIGINT NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  image TEXT,
  password_hash TEXT,
  email_verified BIGINT NOT NULL DEFAULT 0,
  active_organization_id TEXT REFERENCES organizations(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE user_identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (provider, subject)
);
CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  expires_at TEXT NOT NULL,
  ip_address TEXT,
  user_agent TEXT,
  transfer_state TEXT
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE members (
  id TEXT PRIMARY KEY,
  rowid BIGINT GENERATED ALWAYS AS IDENTITY UNIQUE,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL CHECK (role IN ('admin', 'user')),
  created_at TEXT NOT NULL,
  UNIQUE (organization_id, user_id)
);
CREATE INDEX members_user ON members(user_id);

-- SQLite's functions that the store's queries use, with SQLite's meaning, so that one query
-- text serves both databases. TOTAL is a sum that is 0.0 over no rows or only NULLs; it adds
-- with PostgreSQL's own float8pl, as a sum in SQL would run a statement per row.
CREATE AGGREGATE total(double precision) (SFUNC = float8pl, STYPE = double precision,
                                          INITCOND = '0');
CREATE FUNCTION instr(haystack text, needle text) RETURNS integer
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS 'SELECT strpos(haystack, needle)';
CREATE FUNCTION round(value double precision, digits integer) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
  AS 'SELECT round(value::numeric, digits)::double precision';
)sql"},
  };
}

// The groups stand in the result in the order of the calls below, account tables first. Nothing
// here sorts the entries or checks their numbers, so moving a call moves its entries, and a group
// that is not called here does not reach the list.
std::vector<Migration> all_migrations() {
  auto list = account_migrations();
  // Each group is held in a named variable because insert needs begin and end from the same
  // vector; calling the function twice would give iterators into two different ones.
  auto store_data = store_data_migrations();
  list.insert(list.end(), store_data.begin(), store_data.end());
  auto offline_mutations = offline_mutation_migrations();
  // list.end() is asked for anew at each insertion, since growing the vector may move its storage
  // and invalidate an earlier iterator.
  list.insert(list.end(), offline_mutations.begin(), offline_mutations.end());
  auto sale_corrections = sale_correction_migrations();
  list.insert(list.end(), sale_corrections.begin(), sale_corrections.end());
  auto ai_history = ai_history_migrations();
  list.insert(list.end(), ai_history.begin(), ai_history.end());
  auto ai_connect = ai_connect_migrations();
  list.insert(list.end(), ai_connect.begin(), ai_connect.end());
  auto sale_figures = sale_figure_migrations();
  list.insert(list.end(), sale_figures.begin(), sale_figures.end());
  auto read_indexes = read_index_migrations();
  list.insert(list.end(), read_indexes.begin(), read_indexes.end());
  auto shared_state = shared_state_migrations();
  list.insert(list.end(), shared_state.begin(), shared_state.end());
  auto uploaded_images = uploaded_image_migrations();
  list.insert(list.end(), uploaded_images.begin(), uploaded_images.end());
  auto figure_upkeep = figure_upkeep_migrations();
  list.insert(list.end(), figure_upkeep.begin(), figure_upkeep.end());
  return list;
}

}  // namespace tavelo::db
