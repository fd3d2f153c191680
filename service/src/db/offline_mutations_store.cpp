/*
 * Remembers changes that were already applied, under an organization and a key, so that a caller
 * can find the earlier result for a key. Looking up and recording are separate calls, which the
 * caller combines on one Connection.
 */
#include "db/offline_mutations_store.hpp"

#include "clock.hpp"

namespace tavelo::db {

Stored<std::optional<AppliedMutation>> find_applied_mutation(Connection& c,
                                                             const std::string& organization_id,
                                                             const std::string& key) {
  auto rows = c.query(
      "SELECT organization_id, key, resource, method, row_id, result, applied_by, request "
      "FROM offline_mutations WHERE organization_id = ? AND key = ?",
      {organization_id, key});
  if (!rows) return std::unexpected(rows.error());
  // An empty optional means the key has no record in this organization.
  if (rows->empty()) return std::optional<AppliedMutation>{};
  const auto& r = rows->front();
  return std::optional<AppliedMutation>{
      AppliedMutation{r.text("organization_id"), r.text("key"), r.text("resource"),
                      r.text("method"), r.optional_integer("row_id"), r.text("result"),
                      r.optional_text("applied_by"), r.optional_text("request")}};
}

Stored<void> record_applied_mutation(Connection& c, const AppliedMutation& m) {
  // A plain INSERT that does not look for an earlier record itself; that is what
  // find_applied_mutation is for. The time is set here and is not part of AppliedMutation.
  auto done = c.execute(
      "INSERT INTO offline_mutations (organization_id, key, resource, method, row_id, result, "
      "applied_by, request, applied_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {m.organization_id, m.key, m.resource, m.method, nullable(m.row_id), m.result,
       nullable(m.applied_by), nullable(m.request), now_iso_utc()});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace tavelo::db
