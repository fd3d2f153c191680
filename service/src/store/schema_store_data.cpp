/*
 * Supplies migration 100, the tables for a store's products, discounts, expenses, sales and stock
 * movements. Products own variations and transactions own items; these two child tables have no
 * organization_id and reach their store through the parent row, while the other tables carry it
 * and are removed with their organization. The checks on prices, stock and quantities hold for
 * every writer, whatever the calling code tested before. The functions that read and write
 * products rely on the cascades and foreign keys set here.
 */
#include "store/schema_store_data.hpp"

namespace tavelo::store {

// Money is REAL (Rupiah with up to two decimals), counts are INTEGER, times are ISO 8601 UTC
// texts with milliseconds so that they sort by time. Every row carries its store so that every
// query is scoped by organization_id first.
std::vector<Migration> store_data_migrations() {
  // What a delete does differs by reference. Variations and stock movements go with their product,
  // but discounts and transaction_items name it without a delete action, so such a product can't
  // be deleted. product_variation_id is a plain number with no reference: a variation can be
  // removed while old sale lines keep its id, and those lines hold their own copy of the names.
  // Deleting a user only clears recorded_by, voided_by or created_by. The unique idempotency_key
  // stops a second sale with the same key in one organization, yet sales without a key don't
  // clash, as nulls count as distinct.
  return {
      {100, "products, discounts, expenses, sales and stock movements", R"sql(
CREATE TABLE products (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT,
  price REAL NOT NULL CHECK (price >= 0),
  cogs REAL NOT NULL DEFAULT 0 CHECK (cogs >= 0),
  stock INTEGER NOT NULL DEFAULT 0 CHECK (stock >= 0),
  bundle_quantity INTEGER CHECK (bundle_quantity IS NULL OR bundle_quantity >= 1),
  bundle_price REAL CHECK (bundle_price IS NULL OR bundle_price >= 0),
  photo TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX products_store_id ON products(organization_id, id);
CREATE INDEX products_store_name ON products(organization_id, name);

CREATE TABLE product_variations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT NOT NULL,
  description TEXT,
  price REAL NOT NULL CHECK (price >= 0),
  cogs REAL NOT NULL DEFAULT 0 CHECK (cogs >= 0),
  stock INTEGER NOT NULL DEFAULT 0 CHECK (stock >= 0),
  bundle_quantity INTEGER CHECK (bundle_quantity IS NULL OR bundle_quantity >= 1),
  bundle_price REAL CHECK (bundle_price IS NULL OR bundle_price >= 0)
);
CREATE INDEX product_variations_product ON product_variations(product_id, position);

CREATE TABLE discounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  code TEXT NOT NULL,
  type TEXT NOT NULL CHECK (type IN ('individual_item', 'for_all_item')),
  percentage REAL NOT NULL CHECK (percentage >= 0 AND percentage <= 100),
  product_id INTEGER REFERENCES products(id),
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (organization_id, code)
);
CREATE INDEX discounts_store_id ON discounts(organization_id, id);
CREATE INDEX discounts_product ON discounts(product_id);

CREATE TABLE expenses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  amount REAL NOT NULL CHECK (amount >= 0),
  description TEXT,
  date TEXT NOT NULL,
  category TEXT,
  payment_method TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX expenses_store_date ON expenses(organization_id, date DESC, id DESC);

CREATE TABLE transactions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  total_amount REAL NOT NULL,
  profit REAL,
  discount TEXT,
  payment_method TEXT,
  created_at TEXT NOT NULL,
  recorded_at TEXT NOT NULL,
  recorded_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  idempotency_key TEXT,
  request_fingerprint TEXT,
  offline_receipt TEXT,
  voided_at TEXT,
  void_reason TEXT,
  voided_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (organization_id, idempotency_key)
);
CREATE INDEX transactions_store_created ON transactions(organization_id, created_at DESC, id DESC);

CREATE TABLE transaction_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  transaction_id INTEGER NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products(id),
  product_variation_id INTEGER,
  quantity INTEGER NOT NULL CHECK (quantity >= 1),
  price REAL NOT NULL,
  cost REAL NOT NULL DEFAULT 0,
  product_name TEXT NOT NULL,
  variation_name TEXT,
  variation_description TEXT
);
CREATE INDEX transaction_items_transaction ON transaction_items(transaction_id, position);
CREATE INDEX transaction_items_product ON transaction_items(product_id);

CREATE TABLE stock_movements (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
  product_variation_id INTEGER,
  kind TEXT NOT NULL CHECK (kind IN ('sale', 'void', 'correction', 'adjustment')),
  stock_before INTEGER NOT NULL,
  stock_after INTEGER NOT NULL CHECK (stock_after >= 0),
  delta INTEGER NOT NULL,
  reason TEXT NOT NULL,
  transaction_id INTEGER REFERENCES transactions(id) ON DELETE SET NULL,
  created_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX stock_movements_product ON stock_movements(organization_id, product_id, id DESC);
)sql"},
  };
}

}  // namespace tavelo::store
