/*
 * Reads and writes the expenses of an organization. Lookups by one id or by a list of ids share a
 * SELECT prefix and a row reader, and both match on the organization too. Inserts and updates
 * fetch the row again through find_expense, so the caller gets the stored values, including the id
 * and times set here or by the database.
 */
#include "db/expenses_store.hpp"

#include "clock.hpp"
#include "db/id_lists.hpp"

namespace tavelo::db {
namespace {

// Despite its name this is a whole statement up to WHERE; the trailing space matters because the
// condition is appended directly.
constexpr const char* kColumns =
    "SELECT id, organization_id, amount, description, date, category, payment_method, "
    "created_at, updated_at FROM expenses ";

// Positional, so the order must follow Expense's members. Description, category and payment method
// keep null apart from an empty string.
Expense expense_from(const Row& r) {
  return Expense{r.integer("id"),
                 r.text("organization_id"),
                 r.real("amount"),
                 r.optional_text("description"),
                 r.text("date"),
                 r.optional_text("category"),
                 r.optional_text("payment_method"),
                 r.text("created_at"),
                 r.text("updated_at")};
}

}  // namespace

Stored<std::optional<Expense>> find_expense(Connection& c, const std::string& organization_id,
                                            std::int64_t id) {
  auto rows = c.query(std::string(kColumns) + "WHERE organization_id = ? AND id = ?",
                      {organization_id, id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Expense>{};
  return std::optional<Expense>{expense_from(rows->front())};
}

Stored<std::vector<Expense>> find_expenses(Connection& c, const std::string& organization_id,
                                           const std::vector<std::int64_t>& ids) {
  // An empty `ids` returns an empty list without running a query.
  return find_in_order(c, kColumns, organization_id, ids, expense_from);
}

Stored<Expense> insert_expense(Connection& c, const Expense& fields) {
  // Both timestamps take this one reading, so a new expense has equal created_at and updated_at.
  auto now = now_iso_utc();
  auto rows = c.query(
      "INSERT INTO expenses (organization_id, amount, description, date, category, "
      "payment_method, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      {fields.organization_id, fields.amount, nullable(fields.description), fields.date,
       nullable(fields.category), nullable(fields.payment_method), now, now});
  if (!rows) return std::unexpected(rows.error());
  auto stored = find_expense(c, fields.organization_id, rows->front().integer("id"));
  if (!stored) return std::unexpected(stored.error());
  return **stored;
}

Stored<Expense> update_expense(Connection& c, const Expense& fields) {
  // The parameters follow the order of the marks, with the organization and id last for the WHERE
  // clause. Absent optionals are written as NULL, so leaving one out clears the stored value
  // rather than keeping it.
  auto done = c.execute(
      "UPDATE expenses SET amount = ?, description = ?, date = ?, category = ?, "
      "payment_method = ?, updated_at = ? WHERE organization_id = ? AND id = ?",
      {fields.amount, nullable(fields.description), fields.date, nullable(fields.category),
       nullable(fields.payment_method), now_iso_utc(), fields.organization_id, fields.id});
  if (!done) return std::unexpected(done.error());
  auto stored = find_expense(c, fields.organization_id, fields.id);
  if (!stored) return std::unexpected(stored.error());
  // An UPDATE that matched no row gets this far without an error, so the empty read-back is what
  // reports it.
  if (!*stored) return std::unexpected("expense " + std::to_string(fields.id) + " vanished");
  return **stored;
}

Stored<void> delete_expense(Connection& c, const std::string& organization_id, std::int64_t id) {
  // Deleting an id the organization does not have succeeds and changes nothing.
  auto done =
      c.execute("DELETE FROM expenses WHERE organization_id = ? AND id = ?", {organization_id, id});
  if (!done) return std::unexpected(done.error());
  return {};
}

}  // namespace tavelo::db
