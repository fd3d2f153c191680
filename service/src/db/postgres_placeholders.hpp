#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace tavelo::db {

// A statement written with SQLite's placeholders rewritten for PostgreSQL.
struct NumberedStatement {
  std::string sql;
  std::size_t parameters = 0;  // the highest $n used
};

// Rewrites "?" and "?NNN" as "$n" the way SQLite numbers them: "?NNN" is parameter NNN and a
// bare "?" is one more than the highest number given so far. Question marks inside quoted
// literals, quoted identifiers and comments are left alone.
std::expected<NumberedStatement, std::string> number_placeholders(std::string_view sql);

}  // namespace tavelo::db
