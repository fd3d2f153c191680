/*
 * Keeps products together with their variations, each function running SQL on the Connection it is
 * given and handing a failed query's error back. Reads go through find_products, which turns rows
 * into Product values and then attaches variations; inserts and updates write the products row,
 * bring product_variations in line with the list, and read the result back the same way. Nothing
 * here begins or commits a transaction, so a call's several statements are atomic only when the
 * caller's work runs in one. The stock functions at the end work on a single number without
 * loading the product.
 */
#include "store/products_store.hpp"

#include <algorithm>

#include "clock.hpp"

namespace tavelo::store {
namespace {

// The trailing space matters, as a WHERE clause is appended straight to it. product_from reads by
// column name, so a column it asks for has to be listed here.
constexpr const char* kProductSelect =
    "SELECT id, organization_id, name, description, price, cogs, stock, bundle_quantity, "
    "bundle_price, photo, created_at, updated_at FROM products ";
constexpr const char* kVariationSelect =
    "SELECT id, product_id, name, description, price, cogs, stock, bundle_quantity, bundle_price "
    "FROM product_variations ";

// Null comes back as nullopt and not as 0, which keeps a missing bundle price apart from a price
// of zero.
std::optional<double> optional_real(const Row& r, std::string_view column) {
  if (r.is_null(column)) return std::nullopt;
  return r.real(column);
}

Product product_from(const Row& r) {
  Product p;
  p.id = r.integer("id");
  p.organization_id = r.text("organization_id");
  p.name = r.text("name");
  p.description = r.optional_text("description");
  p.price = r.real("price");
  p.cogs = r.real("cogs");
  p.stock = r.integer("stock");
  p.bundle_quantity = r.optional_integer("bundle_quantity");
  p.bundle_price = optional_real(r, "bundle_price");
  p.photo = r.optional_text("photo");
  p.created_at = r.text("created_at");
  p.updated_at = r.text("updated_at");
  return p;
}

ProductVariation variation_from(const Row& r) {
  ProductVariation v;
  v.id = r.integer("id");
  v.name = r.text("name");
  v.description = r.optional_text("description");
  v.price = r.real("price");
  v.cogs = r.real("cogs");
  v.stock = r.integer("stock");
  v.bundle_quantity = r.optional_integer("bundle_quantity");
  v.bundle_price = optional_real(r, "bundle_price");
  return v;
}

// Runs one query per product and replaces whatever variations it held. Ordering by position gives
// back the order of the list passed to write_variations.
Stored<void> attach_variations(Connection& c, std::vector<Product>& products) {
  for (auto& p : products) {
    auto rows = c.query(
        std::string(kVariationSelect) + "WHERE product_id = ? ORDER BY position, id", {p.id});
    if (!rows) return std::unexpected(rows.error());
    p.variations.clear();
    for (const auto& r : *rows) p.variations.push_back(variation_from(r));
  }
  return {};
}

// The order must match the first seven placeholders of both the UPDATE and the INSERT in
// write_variations, which append position and the ids after them.
Params variation_params(const ProductVariation& v) {
  return {v.name,
          nullable(v.description),
          v.price,
          v.cogs,
          v.stock,
          nullable(v.bundle_quantity),
          nullable(v.bundle_price)};
}

// With rows 4, 5 and 6 stored and a list of ids 6, 0, 4, row 5 is deleted, 6 gets position 0, a
// new row gets 1 and 4 gets 2. An empty list deletes every variation of the product.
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
    auto params = variation_params(v);
    params.push_back(position++);
    std::expected<std::int64_t, std::string> done;
    // The UPDATE asks for product_id as well, so an id that belongs to another product changes no
    // row.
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

// Returns what the database now holds, new variation ids included. Its callers have just written
// the product, so not finding it in that organization is an error here and not an empty result.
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
  std::vector<Product> products;
  // Products come in the order their ids first appear: 7, 9, 7 gives 7 and 9 once each, or just 7
  // when 9 is unknown or belongs to another organization.
  for (auto id : ids) {
    bool seen =
        std::any_of(products.begin(), products.end(), [&](const Product& p) { return p.id == id; });
    if (seen) continue;
    auto rows = c.query(std::string(kProductSelect) + "WHERE organization_id = ? AND id = ?",
                        {organization_id, id});
    if (!rows) return std::unexpected(rows.error());
    for (const auto& r : *rows) products.push_back(product_from(r));
  }
  if (auto attached = attach_variations(c, products); !attached) {
    return std::unexpected(attached.error());
  }
  return products;
}

Stored<Product> insert_product(Connection& c, const Product& fields) {
  auto now = now_iso_utc();
  auto rows = c.query(
      "INSERT INTO products (organization_id, name, description, price, cogs, stock, "
      "bundle_quantity, bundle_price, photo, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
      {fields.organization_id, fields.name, nullable(fields.description), fields.price, fields.cogs,
       fields.stock, nullable(fields.bundle_quantity), nullable(fields.bundle_price),
       nullable(fields.photo), now, now});
  if (!rows) return std::unexpected(rows.error());
  // The variations need this key for their product_id. They should carry id 0 here: any other id
  // takes the UPDATE path of write_variations, and a new product has no row that could match.
  auto id = rows->front().integer("id");
  if (auto written = write_variations(c, id, fields.variations); !written) {
    return std::unexpected(written.error());
  }
  return reread(c, fields.organization_id, id);
}

Stored<Product> update_product(Connection& c, const Product& fields) {
  auto done = c.execute(
      "UPDATE products SET name = ?, description = ?, price = ?, cogs = ?, stock = ?, "
      "bundle_quantity = ?, bundle_price = ?, photo = ?, updated_at = ? "
      "WHERE id = ? AND organization_id = ?",
      {fields.name, nullable(fields.description), fields.price, fields.cogs, fields.stock,
       nullable(fields.bundle_quantity), nullable(fields.bundle_price), nullable(fields.photo),
       now_iso_utc(), fields.id, fields.organization_id});
  if (!done) return std::unexpected(done.error());
  if (auto written = write_variations(c, fields.id, fields.variations); !written) {
    return std::unexpected(written.error());
  }
  return reread(c, fields.organization_id, fields.id);
}

// Variations and stock movements go with the product through ON DELETE CASCADE. A discount or sale
// line naming it makes the DELETE fail on its foreign key, so ask product_in_use first. An id that
// isn't there counts as success, since the row count is not looked at.
Stored<void> delete_product(Connection& c, const std::string& organization_id, std::int64_t id) {
  auto done =
      c.execute("DELETE FROM products WHERE id = ? AND organization_id = ?", {id, organization_id});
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

// An empty optional means there is no such holder, which is different from a stock of 0. A
// variation is found only under its own product.
Stored<std::optional<std::int64_t>> holder_stock(Connection& c, std::int64_t product_id,
                                                 std::optional<std::int64_t> variation_id) {
  auto rows = variation_id
                  ? c.query("SELECT stock FROM product_variations WHERE id = ? AND product_id = ?",
                            {*variation_id, product_id})
                  : c.query("SELECT stock FROM products WHERE id = ?", {product_id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>{rows->front().integer("stock")};
}

// Test and change are one statement, so no other write comes between them. With stock 5, a delta
// of -3 leaves 2 and gives true; -6 would leave -1, so no row matches and the answer is false. A
// holder that doesn't exist gives false too.
Stored<bool> move_holder_stock(Connection& c, std::int64_t product_id,
                               std::optional<std::int64_t> variation_id, std::int64_t delta) {
  auto done = variation_id ? c.execute(
                                 "UPDATE product_variations SET stock = stock + ? "
                                 "WHERE id = ? AND product_id = ? AND stock + ? >= 0",
                                 {delta, *variation_id, product_id, delta})
                           : c.execute(
                                 "UPDATE products SET stock = stock + ?, updated_at = ? "
                                 "WHERE id = ? AND stock + ? >= 0",
                                 {delta, now_iso_utc(), product_id, delta});
  if (!done) return std::unexpected(done.error());
  return *done == 1;
}

}  // namespace tavelo::store
