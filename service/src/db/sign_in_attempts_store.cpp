/*
 * Counts, records and clears failed sign-ins, one row per failure under its limit key.
 */
#include "db/sign_in_attempts_store.hpp"

namespace tavelo::db {

Stored<std::int64_t> count_sign_in_failures(Connection& c, const std::string& key,
                                            const std::string& since) {
  auto rows = c.query(
      "SELECT COUNT(*) AS failures FROM sign_in_failures WHERE limit_key = ? AND failed_at > ?",
      {key, since});
  if (!rows) return std::unexpected(rows.error());
  // COUNT(*) without GROUP BY yields one row even when nothing matches, so front() exists and an
  // unknown key counts as 0.
  return rows->front().integer("failures");
}

Stored<void> record_sign_in_failure(Connection& c, const std::string& key, const std::string& at,
                                    const std::string& since) {
  // The exact complement of the count's "failed_at > ?": with the same `since`, the sweep removes
  // no failure that would still count.
  auto swept = c.execute("DELETE FROM sign_in_failures WHERE failed_at <= ?", {since});
  if (!swept) return std::unexpected(swept.error());
  auto inserted =
      c.execute("INSERT INTO sign_in_failures (limit_key, failed_at) VALUES (?, ?)", {key, at});
  if (!inserted) return std::unexpected(inserted.error());
  return {};
}

Stored<void> forget_sign_in_failures(Connection& c, const std::string& key) {
  auto done = c.execute("DELETE FROM sign_in_failures WHERE limit_key = ?", {key});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace tavelo::db
