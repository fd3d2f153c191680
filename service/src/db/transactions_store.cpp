/*
 * Reads and writes sales in `transactions` and their lines in `transaction_items`. The readers
 * turn rows into sales with transaction_from and then fill in the lines through attach_items, a
 * second query. Both writers of lines, insert_transaction and update_transaction, go through
 * insert_items, which needs the sale's id and so comes after the sale's own row. A write takes
 * several statements and no function here begins or ends a database transaction, so they stand or
 * fall together only inside one the caller holds.
 */
#include "db/transactions_store.hpp"

#include <unordered_map>

#include "clock.hpp"
#include "db/id_lists.hpp"

namespace tavelo::db {
namespace {

// Must name each column transaction_from reads. The trailing space matters, since one() appends
// its WHERE clause directly to this text.
constexpr const char* kSelect =
    "SELECT id, organization_id, total_amount, profit, discount, payment_method, created_at, "
    "recorded_by, idempotency_key, request_fingerprint, offline_receipt, voided_at, void_reason, "
    "voided_by FROM transactions ";

// Leaves `items` empty; attach_items fills them afterwards.
Transaction transaction_from(const Row& r) {
  Transaction t;
  t.id = r.integer("id");
  t.organization_id = r.text("organization_id");
  t.total_amount = r.real("total_amount");
  t.profit = r.optional_real("profit");
  t.discount = r.optional_text("discount");
  t.payment_method = r.optional_text("payment_method");
  t.created_at = r.text("created_at");
  t.recorded_by = r.optional_text("recorded_by");
  t.idempotency_key = r.optional_text("idempotency_key");
  t.request_fingerprint = r.optional_text("request_fingerprint");
  t.offline_receipt = r.optional_text("offline_receipt");
  t.voided_at = r.optional_text("voided_at");
  t.void_reason = r.optional_text("void_reason");
  t.voided_by = r.optional_text("voided_by");
  return t;
}

// Reads the items of all `sales` in one query.
Stored<void> attach_items(Connection& c, std::vector<Transaction>& sales) {
  // Without ids the query would read "IN ()", which is not valid standard SQL.
  if (sales.empty()) return {};
  Params ids;
  // The pointers lead into `sales`, so the vector must not grow or be reordered while this map is
  // in use.
  std::unordered_map<std::int64_t, Transaction*> by_id;
  for (auto& sale : sales) {
    ids.emplace_back(sale.id);
    by_id.emplace(sale.id, &sale);
  }
  // Sorting by `position` gives each sale its lines in the order insert_items wrote them, with the
  // id settling ties.
  auto items = c.query(
      "SELECT id, transaction_id, product_id, product_variation_id, quantity, price, cost, "
      "product_name, variation_name, variation_description FROM transaction_items "
      "WHERE transaction_id IN (" +
          placeholders(ids.size()) + ") ORDER BY transaction_id, position, id",
      ids);
  if (!items) return std::unexpected(items.error());
  for (const auto& r : *items) {
    // The lookup cannot miss: the WHERE clause admits just the ids that went into `by_id`. The
    // braces below fill TransactionItem by position, so they must follow the order in which the
    // struct declares its members.
    by_id.at(r.integer("transaction_id"))
        ->items.push_back(TransactionItem{
            r.integer("id"), r.integer("product_id"), r.optional_integer("product_variation_id"),
            r.integer("quantity"), r.real("price"), r.real("cost"), r.text("product_name"),
            r.optional_text("variation_name"), r.optional_text("variation_description")});
  }
  return {};
}

// `where` becomes part of the SQL text, so values belong in `params`. No matching row gives an
// empty optional, which is distinct from the error of a failed query.
Stored<std::optional<Transaction>> one(Connection& c, const std::string& where,
                                       const Params& params) {
  auto rows = c.query(std::string(kSelect) + where, params);
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Transaction>{};
  // attach_items works on a vector, so the single sale is wrapped in one and moved out again once
  // its lines are attached.
  std::vector<Transaction> sale{transaction_from(rows->front())};
  if (auto attached = attach_items(c, sale); !attached) return std::unexpected(attached.error());
  return std::optional<Transaction>{std::move(sale.front())};
}

// Returns the new items' ids, in the order of `items`. One statement for the whole cart: each
// statement is a wait for the database, which may be a network hop away.
Stored<std::vector<std::int64_t>> insert_items(Connection& c, std::int64_t transaction_id,
                                               const std::vector<TransactionItem>& items) {
  // VALUES with no rows after it would be a syntax error, and a sale without lines has nothing to
  // insert.
  if (items.empty()) return std::vector<std::int64_t>{};
  std::string sql =
      "INSERT INTO transaction_items (transaction_id, position, product_id, "
      "product_variation_id, quantity, price, cost, product_name, variation_name, "
      "variation_description) VALUES ";
  Params params;
  // Ten values per line, matching the ten question marks and the ten columns named above: three
  // lines give 30 parameters. A new column has to be added in all of these places.
  params.reserve(items.size() * 10);
  std::int64_t position = 0;
  for (const auto& item : items) {
    // `position` is tested before the list below increments it, so the first line goes without a
    // leading comma and is stored as position 0, the second as 1.
    sql += position == 0 ? "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (Value value : {Value{transaction_id}, Value{position++}, Value{item.product_id},
                        nullable(item.product_variation_id), Value{item.quantity},
                        Value{item.price}, Value{item.cost}, Value{item.product_name},
                        nullable(item.variation_name), nullable(item.variation_description)}) {
      params.push_back(std::move(value));
    }
  }
  // Neither database promises the order of RETURNING rows: each id is placed by its position.
  auto rows = c.query(sql + " RETURNING id, position", params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<std::int64_t> ids(items.size(), 0);
  for (const auto& row : *rows) {
    auto at = row.integer("position");
    // Guards the write into `ids`: with three lines the valid positions are 0 to 2, and anything
    // else fails the insert instead of writing outside the vector.
    if (at < 0 || at >= static_cast<std::int64_t>(ids.size())) {
      return std::unexpected("an inserted sale item came back with an unknown position");
    }
    // If position 1 comes back first with id 71 and position 0 next with id 70, the result is
    // still {70, 71}.
    ids[static_cast<std::size_t>(at)] = row.integer("id");
  }
  return ids;
}

}  // namespace

Stored<std::optional<Transaction>> find_transaction(Connection& c,
                                                    const std::string& organization_id,
                                                    std::int64_t id) {
  // Matching on the store as well as the id means another store's sale is reported as not found.
  return one(c, "WHERE organization_id = ? AND id = ?", {organization_id, id});
}

Stored<std::vector<Transaction>> find_transactions(Connection& c,
                                                   const std::string& organization_id,
                                                   const std::vector<std::int64_t>& ids) {
  // attach_items changes the sales in place, so the order find_in_order gave them is kept.
  auto sales = find_in_order(c, kSelect, organization_id, ids, transaction_from);
  if (!sales) return std::unexpected(sales.error());
  if (auto attached = attach_items(c, *sales); !attached) return std::unexpected(attached.error());
  return sales;
}

Stored<std::optional<Transaction>> find_transaction_by_key(Connection& c,
                                                           const std::string& organization_id,
                                                           const std::string& idempotency_key) {
  // A key counts within one store: the same key used by two stores names two separate sales.
  return one(c, "WHERE organization_id = ? AND idempotency_key = ?",
             {organization_id, idempotency_key});
}

Stored<std::optional<Transaction>> insert_transaction(Connection& c, Transaction sale) {
  // Taken once so that `recorded_at` and `updated_at` are equal on a new row. `created_at` is the
  // sale's own value and may differ from both.
  auto now = now_iso_utc();
  // ON CONFLICT relies on a unique index over exactly these two columns. NULLs do not collide in
  // such an index by default, so sales without a key do not block one another.
  auto rows = c.query(
      "INSERT INTO transactions (organization_id, total_amount, profit, discount, payment_method, "
      "created_at, recorded_at, recorded_by, idempotency_key, request_fingerprint, "
      "offline_receipt, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "ON CONFLICT (organization_id, idempotency_key) DO NOTHING RETURNING id",
      {sale.organization_id, sale.total_amount, nullable(sale.profit), nullable(sale.discount),
       nullable(sale.payment_method), sale.created_at, now, nullable(sale.recorded_by),
       nullable(sale.idempotency_key), nullable(sale.request_fingerprint),
       nullable(sale.offline_receipt), now});
  if (!rows) return std::unexpected(rows.error());
  // RETURNING yields no row when the conflict clause skipped the insert. Leaving here, before
  // insert_items, keeps the lines of a repeated request from being written.
  if (rows->empty()) return std::optional<Transaction>{};
  sale.id = rows->front().integer("id");
  auto item_ids = insert_items(c, sale.id, sale.items);
  if (!item_ids) return std::unexpected(item_ids.error());
  // insert_items answers with one id per line in the same order, so index i means the same line in
  // both vectors.
  for (std::size_t i = 0; i < sale.items.size(); ++i) sale.items[i].id = (*item_ids)[i];
  // The INSERT names none of the void columns, so whatever the caller had in these members was not
  // stored and is cleared from the returned sale.
  sale.voided_at.reset();
  sale.void_reason.reset();
  sale.voided_by.reset();
  return std::optional<Transaction>{std::move(sale)};
}

// The key, fingerprint, receipt, recorder and void columns are not in the SET list and keep their
// stored values.
Stored<void> update_transaction(Connection& c, const Transaction& t) {
  auto done = c.execute(
      "UPDATE transactions SET total_amount = ?, profit = ?, discount = ?, payment_method = ?, "
      "created_at = ?, updated_at = ? WHERE id = ? AND organization_id = ?",
      {t.total_amount, nullable(t.profit), nullable(t.discount), nullable(t.payment_method),
       t.created_at, now_iso_utc(), t.id, t.organization_id});
  if (!done) return std::unexpected(done.error());
  // The lines are replaced rather than compared: the old ones go first, then the new set is
  // inserted with positions starting at 0 again. Corrected lines therefore get new ids, which are
  // not written back to `t`.
  if (auto gone = c.execute("DELETE FROM transaction_items WHERE transaction_id = ?", {t.id});
      !gone) {
    return std::unexpected(gone.error());
  }
  auto items = insert_items(c, t.id, t.items);
  if (!items) return std::unexpected(items.error());
  return {};
}

Stored<void> mark_transaction_voided(Connection& c, const Transaction& t) {
  // The `voided_at IS NULL` condition makes a void happen once: a second attempt changes no row,
  // so the first reason, time and person stay as recorded.
  auto done = c.execute(
      "UPDATE transactions SET voided_at = ?, void_reason = ?, voided_by = ?, updated_at = ? "
      "WHERE id = ? AND organization_id = ? AND voided_at IS NULL",
      {nullable(t.voided_at), nullable(t.void_reason), nullable(t.voided_by), now_iso_utc(), t.id,
       t.organization_id});
  if (!done) return std::unexpected(done.error());
  // `*done` is the number of rows changed. Zero means no unvoided sale matched this id and store,
  // and it is answered as an error so that the caller does not carry on as if it had voided the
  // sale.
  if (*done != 1) return std::unexpected("transaction " + std::to_string(t.id) + " already voided");
  return {};
}

}  // namespace tavelo::db
