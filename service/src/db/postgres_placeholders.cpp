/*
 * Turns a statement's question marks into PostgreSQL's numbered form in one pass from left to
 * right. Each turn of the loop takes one piece: a quoted run, a comment, a placeholder or a single
 * character. Everything but the placeholders is copied unchanged, and the running maximum in
 * out.parameters decides what the next bare question mark gets. An unclosed quote or block comment
 * runs to the end of the text.
 */
#include "db/postgres_placeholders.hpp"

#include <algorithm>

namespace tavelo::db {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The index just past a quoted run starting at `start`; a doubled quote stays inside.
std::size_t skip_quoted(std::string_view sql, std::size_t start, char quote) {
  std::size_t i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

}  // namespace

std::expected<NumberedStatement, std::string> number_placeholders(std::string_view sql) {
  // Larger numbers than SQLite's own limit are a mistake in the statement, not a parameter.
  constexpr std::size_t kMaxParameter = 32766;
  NumberedStatement out;
  out.sql.reserve(sql.size() + 8);
  std::size_t i = 0;
  while (i < sql.size()) {
    char c = sql[i];
    std::size_t next = i + 1;
    if (c == '\'' || c == '"') {
      next = skip_quoted(sql, i, c);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      next = sql.find('\n', i);
      if (next == std::string_view::npos) next = sql.size();
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      next = sql.find("*/", i + 2);
      next = next == std::string_view::npos ? sql.size() : next + 2;
    } else if (c == '?') {
      std::size_t digits = i + 1;
      while (digits < sql.size() && is_digit(sql[digits])) ++digits;
      std::size_t number = 0;
      if (digits == i + 1) {
        // In "?5, ?" the bare one becomes $6; in "?3, ?1, ?" it becomes $4.
        number = out.parameters + 1;
      } else {
        for (std::size_t d = i + 1; d < digits; ++d) {
          number = number * 10 + static_cast<std::size_t>(sql[d] - '0');
          // Stopping at the first value past the limit keeps a long run of digits from overflowing
          // the number.
          if (number > kMaxParameter) break;
        }
        if (number == 0 || number > kMaxParameter) {
          return std::unexpected("bad parameter number in: " + std::string(sql));
        }
      }
      out.parameters = std::max(out.parameters, number);
      out.sql += '$';
      out.sql += std::to_string(number);
      i = digits;
      continue;
    }
    out.sql.append(sql.substr(i, next - i));
    i = next;
  }
  return out;
}

}  // namespace tavelo::db
