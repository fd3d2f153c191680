/*
 * Reads and writes products with their variations and moves the stock of either. A read takes the
 * products first and then their variations in a second query, which is skipped when none of them
 * has any; find_product is the same read with one id. insert_product and update_product write the
 * product row, then its variations through write_variations, and return what a fresh read finds.
 * One call may run several statements and no transaction is opened here, so undoing a partly done
 * write rests with the caller.
 */
#include "db/products_store.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "clock.hpp"
#include "db/id_lists.hpp"

namespace tavelo::db {
namespace {

// `varied` spares the variations query for a sale or list of products that have none.
constexpr const char* kProductSelect =
    "SELECT id, organization_id, name, description, price, cogs, stock, bundle_quantity, "
    "bundle_price, photo, created_at, updated_at, CASE WHEN EXISTS (SELECT 1 FROM "
    "product_variations v WHERE v.product_id = products.id) THEN 1 ELSE 0 END AS varied "
    "FROM products ";
// holder_from and attach_variations read these columns by name, and Row::at throws for a name the
// query does not select, so a column dropped here breaks them at run time.
constexpr const char* kVariationSelect =
    "SELECT id, product_id, name, description, price, cogs, stock, bundle_quantity, bundle_price "
    "FROM product_variations ";

PriceHolder holder_from(const Row& r) {
  PriceHolder h;
  h.id = r.integer("id");
  h.name = r.text("name");
  h.description = r.optional_text("description");
  h.price = r.real("price");
  h.cogs = r.real("cogs");
  h.stock = r.integer("stock");
  h.bundle_quantity = r.optional_integer("bundle_quantity");
  h.bundle_price = r.optional_real("bundle_price");
  return h;
}

Product product_from(const Row& r) {
  Product p;
  // Assigns only the PriceHolder part; variations stays empty until attach_variations fills it.
  static_cast<PriceHolder&>(p) = holder_from(r);
  p.organization_id = r.text("organization_id");
  p.photo = r.optional_text("photo");
  p.created_at = r.text("created_at");
  p.updated_at = r.text("updated_at");
  return p;
}

// The variations of all `products` whose ids are in `varied`, in one query.
Stored<void> attach_variations(Connection& c, std::vector<Product>& products,
                               const std::unordered_set<std::int64_t>& varied) {
  Params ids;
  // The pointers lead into the elements of `products`, so that vector must not grow or be
  // reordered while the map is in use.
  std::unordered_map<std::int64_t, Product*> by_id;
  for (auto& p : products) {
    p.variations.clear();
    if (!varied.contains(p.id)) continue;
    ids.emplace_back(p.id);
    by_id.emplace(p.id, &p);
  }
  // Without ids the query would contain an empty IN (), which PostgreSQL rejects.
  if (ids.empty()) return {};
  auto rows = c.query(std::string(kVariationSelect) + "WHERE product_id IN (" +
                          placeholders(ids.size()) + ") ORDER BY product_id, position, id",
                      ids);
  if (!rows) return std::unexpected(rows.error());
  // Rows come ordered by position within each product, so appending them keeps the order that
  // write_variations stored.
  for (const auto& r : *rows) {
    if (auto owner = by_id.find(r.integer("product_id")); owner != by_id.end()) {
      owner->second->variations.push_back(holder_from(r));
    }
  }
  return {};
}

// Values of the columns products and variations share, in the order their statements name them.
Params holder_params(const PriceHolder& h) {
  // The statements bind these values by place, so a change here needs the same change in the
  // column lists of all four statements built on it: insert and update, for products and for
  // variations.
  return {h.name,
          nullable(h.description),
          h.price,
          h.cogs,
          h.stock,
          nullable(h.bundle_quantity),
          nullable(h.bundle_price)};
}

// Makes the table match the list in two steps: stored rows whose id is not in the list are
// deleted, then each entry is updated or inserted. With 4 and 5 stored and a list of 5 and a new
// one (id 0), row 4 goes, 5 gets position 0 and the new row position 1. An empty list removes them
// all.
Stored<void> write_variations(Connection& c, std::int64_t product_id,
                              const std::vector<ProductVariation>& variations) {
  auto stored = c.query("SELECT id FROM product_variations WHERE product_id = ?", {product_id});
  if (!stored) return std::unexpected(stored.error());
  for (const auto& r : *stored) {
    auto id = r.integer("id");
    bool kept = std::any_of(variations.begin(), variations.end(),
                            [&](const ProductVariation& v) { return v.id == id; });
    if (kept) continue;
    if (auto done = c.execute("DELETE FROM product_variations WHERE id = ?", {id}); !done) {
      return std::unexpected(done.error());
    }
  }
  std::int64_t position = 0;
  for (const auto& v : variations) {
    auto params = holder_params(v);
    // The position is the place in the list, numbered afresh from 0 on each write. What is pushed
    // after it must follow the question marks of the statement chosen below.
    params.push_back(position++);
    std::expected<std::int64_t, std::string> done;
    if (v.id != 0) {
      params.push_back(v.id);
      params.push_back(product_id);
      done = c.execute(
          "UPDATE product_variations SET name = ?, description = ?, price = ?, cogs = ?, "
          "stock = ?, bundle_quantity = ?, bundle_price = ?, position = ? "
          "WHERE id = ? AND product_id = ?",
          params);
    } else {
      params.push_back(product_id);
      done = c.execute(
          "INSERT INTO product_variations (name, description, price, cogs, stock, "
          "bundle_quantity, bundle_price, position, product_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          params);
    }
    if (!done) return std::unexpected(done.error());
  }
  return {};
}

// Gives callers the row as the database holds it, including the ids of newly added variations. A
// missing row is an error here, not an empty result as in find_product.
Stored<Product> reread(Connection& c, const std::string& organization_id, std::int64_t id) {
  auto found = find_product(c, organization_id, id);
  if (!found) return std::unexpected(found.error());
  if (!*found) return std::unexpected("product " + std::to_string(id) + " vanished");
  return std::move(**found);
}

}  // namespace

Stored<std::optional<Product>> find_product(Connection& c, const std::string& organization_id,
                                            std::int64_t id) {
  auto found = find_products(c, organization_id, {id});
  if (!found) return std::unexpected(found.error());
  if (found->empty()) return std::optional<Product>{};
  return std::optional<Product>{std::move(found->front())};
}

Stored<std::vector<Product>> find_products(Connection& c, const std::string& organization_id,
                                           const std::vector<std::int64_t>& ids) {
  // The row callback notes here which ids have variations, so find_in_order has to finish before
  // attach_variations uses the set.
  std::unordered_set<std::int64_t> varied;
  auto products = find_in_order(c, kProductSelect, organization_id, ids, [&varied](const Row& r) {
    if (r.integer("varied") != 0) varied.insert(r.integer("id"));
    return product_from(r);
  });
  if (!products) return std::unexpected(products.error());
  if (auto attached = attach_variations(c, *products, varied); !attached) {
    return std::unexpected(attached.error());
  }
  return products;
}

Stored<Product> insert_product(Connection& c, const Product& fields) {
  // Taken once, so that created_at and updated_at are equal in a new product.
  auto now = now_iso_utc();
  auto params = holder_params(fields);
  params.insert(params.end(), {nullable(fields.photo), now, now, fields.organization_id});
  auto rows = c.query(
      "INSERT INTO products (name, description, price, cogs, stock, bundle_quantity, "
      "bundle_price, photo, created_at, updated_at, organization_id) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      params);
  if (!rows) return std::unexpected(rows.error());
  // An insert of one row returns one row; the variations need its id as their product_id.
  auto id = rows->front().integer("id");
  if (auto written = write_variations(c, id, fields.variations); !written) {
    return std::unexpected(written.error());
  }
  return reread(c, fields.organization_id, id);
}

Stored<Product> update_product(Connection& c, const Product& fields) {
  auto params = holder_params(fields);
  // The last two values feed the WHERE clause. created_at is not among the columns set, so it
  // keeps its first value.
  params.insert(params.end(),
                {nullable(fields.photo), now_iso_utc(), fields.id, fields.organization_id});
  auto done = c.execute(
      "UPDATE products SET name = ?, description = ?, price = ?, cogs = ?, stock = ?, "
      "bundle_quantity = ?, bundle_price = ?, photo = ?, updated_at = ? "
      "WHERE id = ? AND organization_id = ?",
      params);
  if (!done) return std::unexpected(done.error());
  if (auto written = write_variations(c, fields.id, fields.variations); !written) {
    return std::unexpected(written.error());
  }
  return reread(c, fields.organization_id, fields.id);
}

Stored<void> delete_product(Connection& c, const std::string& organization_id, std::int64_t id) {
  auto done =
      c.execute("DELETE FROM products WHERE id = ? AND organization_id = ?", {id, organization_id});
  // Only failure is checked, not the value in `done`, so a delete that matches no row still
  // succeeds.
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<bool> product_in_use(Connection& c, std::int64_t id) {
  auto rows = c.query(
      "SELECT EXISTS (SELECT 1 FROM discounts WHERE product_id = ?) "
      "OR EXISTS (SELECT 1 FROM transaction_items WHERE product_id = ?) AS used",
      {id, id});
  if (!rows) return std::unexpected(rows.error());
  return rows->front().integer("used") != 0;
}

Stored<std::optional<std::int64_t>> holder_stock(Connection& c, std::int64_t product_id,
                                                 std::optional<std::int64_t> variation_id) {
  // A variation is looked up together with its product, so the id of another product's variation
  // gives nothing, just like an unknown one.
  auto rows = variation_id
                  ? c.query("SELECT stock FROM product_variations WHERE id = ? AND product_id = ?",
                            {*variation_id, product_id})
                  : c.query("SELECT stock FROM products WHERE id = ?", {product_id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>{rows->front().integer("stock")};
}

Stored<std::optional<std::int64_t>> move_holder_stock(Connection& c, std::int64_t product_id,
                                                      std::optional<std::int64_t> variation_id,
                                                      std::int64_t delta) {
  // Check and change are one statement, so no other writer can take stock between them. `delta` is
  // bound twice, once to add and once for the check: with a stock of 3, a delta of -3 returns 0,
  // while -4 matches no row and changes nothing.
  auto rows = variation_id ? c.query(
                                 "UPDATE product_variations SET stock = stock + ? "
                                 "WHERE id = ? AND product_id = ? AND stock + ? >= 0 "
                                 "RETURNING stock",
                                 {delta, *variation_id, product_id, delta})
                           : c.query(
                                 "UPDATE products SET stock = stock + ?, updated_at = ? "
                                 "WHERE id = ? AND stock + ? >= 0 RETURNING stock",
                                 {delta, now_iso_utc(), product_id, delta});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>{rows->front().integer("stock")};
}

Stored<void> change_holder_stock(Connection& c, std::int64_t product_id,
                                 std::optional<std::int64_t> variation_id, std::int64_t delta) {
  // Without a RETURNING clause there is no new stock to read back. As in move_holder_stock, a
  // change to a variation leaves the product's updated_at alone.
  return variation_id
             ? c.queue(
                   "UPDATE product_variations SET stock = stock + ? "
                   "WHERE id = ? AND product_id = ?",
                   {delta, *variation_id, product_id})
             : c.queue("UPDATE products SET stock = stock + ?, updated_at = ? WHERE id = ?",
                       {delta, now_iso_utc(), product_id});
}

}  // namespace tavelo::db
