/*
 * Reads and writes the discounts of an organization. Single lookups go through one(), which adds a
 * condition to the shared SELECT, while lists of ids go through find_in_order with the same SELECT
 * and row reader. Inserts and updates read the row back by id and return that, so callers see what
 * the database holds and not what they passed in. Statements are scoped by organization, so an id
 * from another one finds nothing.
 */
#include "db/discounts_store.hpp"

#include "clock.hpp"
#include "db/id_lists.hpp"

namespace tavelo::db {
namespace {

// Ends after the table name with a space, because one() and find_in_order append their WHERE
// clause directly to it.
constexpr const char* kSelect =
    "SELECT id, organization_id, name, code, type, percentage, product_id, created_at, "
    "updated_at FROM discounts ";

// The values fill Discount by position, so their order must follow the struct's members. A null
// product_id stays nullopt instead of turning into 0.
Discount discount_from(const Row& r) {
  return Discount{r.integer("id"),
                  r.text("organization_id"),
                  r.text("name"),
                  r.text("code"),
                  r.text("type"),
                  r.real("percentage"),
                  r.optional_integer("product_id"),
                  r.text("created_at"),
                  r.text("updated_at")};
}

// `where` becomes part of the SQL text, so it holds fixed conditions with "?" marks and the values
// travel in `params`. No match is an empty optional, not an error; of several matches the first is
// returned.
Stored<std::optional<Discount>> one(Connection& c, const std::string& where, const Params& params) {
  auto rows = c.query(std::string(kSelect) + where, params);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Discount>{};
  return std::optional<Discount>{discount_from(rows->front())};
}

}  // namespace

Stored<std::optional<Discount>> find_discount(Connection& c, const std::string& organization_id,
                                              std::int64_t id) {
  return one(c, "WHERE organization_id = ? AND id = ?", {organization_id, id});
}

Stored<std::vector<Discount>> find_discounts(Connection& c, const std::string& organization_id,
                                             const std::vector<std::int64_t>& ids) {
  return find_in_order(c, kSelect, organization_id, ids, discount_from);
}

Stored<std::optional<Discount>> find_discount_by_code(Connection& c,
                                                      const std::string& organization_id,
                                                      const std::string& code) {
  return one(c, "WHERE organization_id = ? AND code = ?", {organization_id, code});
}

Stored<bool> discount_code_taken(Connection& c, const std::string& organization_id,
                                 const std::string& code, std::int64_t except_id) {
  // Leaving out `except_id` lets a discount keep its own code: when discount 7 is saved with its
  // code unchanged, its own row does not count as taken.
  auto rows = c.query("SELECT 1 FROM discounts WHERE organization_id = ? AND code = ? AND id <> ?",
                      {organization_id, code, except_id});
  if (!rows) return std::unexpected(rows.error());
  return !rows->empty();
}

Stored<Discount> insert_discount(Connection& c, const Discount& f) {
  // The clock is read once so that created_at and updated_at are equal on a new row.
  auto now = now_iso_utc();
  auto rows = c.query(
      "INSERT INTO discounts (organization_id, name, code, type, percentage, product_id, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      {f.organization_id, f.name, f.code, f.type, f.percentage, nullable(f.product_id), now, now});
  if (!rows) return std::unexpected(rows.error());
  auto stored = find_discount(c, f.organization_id, rows->front().integer("id"));
  if (!stored) return std::unexpected(stored.error());
  return **stored;
}

Stored<Discount> update_discount(Connection& c, const Discount& f) {
  // A row that does not exist is no error for UPDATE; it simply changes nothing. The missing row
  // shows up below, when the read-back comes out empty.
  auto done = c.execute(
      "UPDATE discounts SET name = ?, code = ?, type = ?, percentage = ?, product_id = ?, "
      "updated_at = ? WHERE id = ? AND organization_id = ?",
      {f.name, f.code, f.type, f.percentage, nullable(f.product_id), now_iso_utc(), f.id,
       f.organization_id});
  if (!done) return std::unexpected(done.error());
  auto stored = find_discount(c, f.organization_id, f.id);
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return std::unexpected("discount " + std::to_string(f.id) + " vanished");
  return **stored;
}

Stored<void> delete_discount(Connection& c, const std::string& organization_id, std::int64_t id) {
  // Succeeds as well when no row matches, since the count in `done` is not examined.
  auto done = c.execute("DELETE FROM discounts WHERE id = ? AND organization_id = ?",
                        {id, organization_id});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace tavelo::db
