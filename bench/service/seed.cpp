/*
 * Fills a store's tables with products and sales through multi-row INSERT statements. The batching
 * helper joins one placeholder group per row, flattens the values in the same order, and runs a
 * caller's follow-up before the COMMIT. Products must be seeded before sales, because the id range
 * they return is what picks the product of each sale item. The follow-up for sales takes the ids a
 * batch returned and writes that batch's items in the same transaction.
 */
#include "seed.hpp"

#include <algorithm>
#include <stdexcept>

#include "clock.hpp"

namespace tavelo::bench {

void insert_rows(BareConnection& db, const RowsInsert& insert, const std::vector<db::Params>& rows,
                 const std::function<void(const std::vector<std::int64_t>&)>& then) {
  // Far below SQLite's and PostgreSQL's limits on parameters per statement.
  constexpr std::size_t kRowsPerStatement = 500;
  for (std::size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
    // The last batch may be shorter: 1,200 rows go out as 500, 500 and 200. With no rows the loop
    // never starts, so `then` is not called either.
    auto end = std::min(rows.size(), start + kRowsPerStatement);
    std::string sql = insert.head;
    db::Params params;
    for (auto i = start; i < end; ++i) {
      sql += (i == start ? "" : ", ") + insert.row;
      // Values bind by position, so a row must hold as many as `insert.row` has question marks, in
      // column order.
      params.insert(params.end(), rows[i].begin(), rows[i].end());
    }
    db.begin_write();
    auto returned = db.query(sql + insert.tail, params);
    if (then) then(returned);
    db.exec("COMMIT");
  }
}

ProductRange seed_products(BareConnection& db, const std::string& org, int count) {
  auto now = iso_utc(std::chrono::system_clock::now());
  std::vector<db::Params> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({org, "Produk " + std::to_string(i), 1000.0 + i % 50 * 500, 600.0 + i % 50 * 250,
                    now, now});
  }
  insert_rows(db,
              {"INSERT INTO products (organization_id, name, price, cogs, stock, created_at, "
               "updated_at) VALUES ",
               "(?, ?, ?, ?, 1000000, ?, ?)", ""},
              rows);
  const db::Params of_org{org};
  // Both queries look at the whole store, so `org` must have had no products before: ids 11 to 510
  // pass for a count of 500, while one older row widens the span and throws.
  auto first = db.query("SELECT MIN(id) FROM products WHERE organization_id = ?", of_org).at(0);
  auto last = db.query("SELECT MAX(id) FROM products WHERE organization_id = ?", of_org).at(0);
  // Sales pick their products by arithmetic on the id, so the range must have no holes.
  if (last - first + 1 != count)
    throw std::runtime_error("the seeded products are not consecutive");
  return {first, count};
}

void seed_sales(BareConnection& db, const std::string& org, const ProductRange& products,
                const SalesShape& shape) {
  std::vector<db::Params> rows;
  for (int i = 0; i < shape.count; ++i) {
    auto at = iso_utc(shape.first + shape.apart * i);
    double items = 1 + i % shape.most_items;
    bool voided = shape.void_every > 0 && i % shape.void_every == 0;
    rows.push_back(
        {org, 1000 * items, 400 * items, at, at, at, voided ? db::Value(at) : db::Value()});
  }
  // The item count rides on the total (1,000 an item), so one statement writes the items of
  // all the sales one statement wrote; nothing else writes meanwhile, so their ids are a range.
  std::string numbers = "SELECT 0 AS k";
  for (int k = 1; k < shape.most_items; ++k) numbers += " UNION ALL SELECT " + std::to_string(k);
  // A sale of 3 items totals 3,000 and joins k = 0, 1 and 2. With 500 products, item 1 of sale id
  // 100 takes offset (700 + 1) % 500 = 201 from the first product.
  auto items = db.prepare(
      "INSERT INTO transaction_items (transaction_id, position, product_id, quantity, price, "
      "cost, product_name) SELECT t.id, n.k, CAST(? AS BIGINT) + (t.id * 7 + n.k) % CAST(? AS "
      "BIGINT), 1, 1000, 600, 'Produk' FROM transactions t JOIN (" +
      numbers + ") n ON n.k * 1000 < t.total_amount WHERE t.id BETWEEN ? AND ? ORDER BY t.id, n.k");
  insert_rows(
      db,
      {"INSERT INTO transactions (organization_id, total_amount, profit, payment_method, "
       "created_at, recorded_at, updated_at, voided_at) VALUES ",
       "(?, ?, ?, 'cash', ?, ?, ?, ?)", " RETURNING id"},
      rows, [&](const std::vector<std::int64_t>& ids) {
        // Taking the lowest and highest id means the order in which RETURNING lists them does not
        // matter.
        auto [low, high] = std::minmax_element(ids.begin(), ids.end());
        items->run({products.first, static_cast<std::int64_t>(products.count), *low, *high});
      });
}

}  // namespace tavelo::bench
