/*
 * Sets up the record of offline changes already applied, and the index and running totals behind
 * the sales pages. Changes are stored one row per store and key, first with their answer and later
 * with the request too. The totals live in one row per store: a backfill counts the sales already
 * there, then triggers on transactions add each new sale, take out each deleted one, and do both
 * for a changed one. Each step has a SQLite text followed by a PostgreSQL text, and the two must
 * keep the same meaning.
 */
#include "db/schema_offline_mutations.hpp"

namespace tavelo::db {
namespace {

// The store is matched exactly and the time as a range, so these two columns lead; the last three
// are only carried along for the totals. A total over another column of the sale would have to
// read the table again. No column type appears here, so one text serves both databases.
constexpr const char* kFiguresIndex = R"sql(
CREATE INDEX transactions_store_figures
  ON transactions(organization_id, created_at, voided_at, total_amount, profit);
)sql";

// The column may be null and has no default, so changes recorded before version 302 hold NULL here
// and offer no request to compare a reused key with.
constexpr const char* kRequestColumn = R"sql(
ALTER TABLE offline_mutations ADD COLUMN request TEXT;
)sql";

}  // namespace

// `result` keeps the answer's row as JSON text ("null" for a deletion) so that a change sent
// again after a lost answer gets the same answer without being applied twice.
std::vector<Migration> offline_mutation_migrations() {
  // In version 300 the key is unique within a store only, so two stores may use the same one.
  // Deleting a user clears applied_by but keeps the record, which still has to answer a repeated
  // change; deleting the store removes it. Row ids are BIGINT on PostgreSQL because its INTEGER
  // has 32 bits, while SQLite's holds 64.
  return {
      {300, "applied offline changes", R"sql(
CREATE TABLE offline_mutations (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  resource TEXT NOT NULL,
  method TEXT NOT NULL,
  row_id INTEGER,
  result TEXT NOT NULL,
  applied_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  applied_at TEXT NOT NULL,
  PRIMARY KEY (organization_id, key)
);
)sql",
       R"sql(
CREATE TABLE offline_mutations (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  key TEXT NOT NULL,
  resource TEXT NOT NULL,
  method TEXT NOT NULL,
  row_id BIGINT,
  result TEXT NOT NULL,
  applied_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  applied_at TEXT NOT NULL,
  PRIMARY KEY (organization_id, key)
);
)sql"},
      // Page and summary totals read these columns of every sale in the period; with them in
      // the index the totals never touch the table.
      {301, "sale figures index", kFiguresIndex, kFiguresIndex},
      // The whole change as first sent, so that a key reused for another change is refused
      // instead of answered with the first change's row.
      {302, "offline change requests", kRequestColumn, kRequestColumn},
      // The figures of all of a store's sales, kept current by the database itself on every
      // write of a sale (recording, voiding, correcting, deleting a store), so that the
      // unfiltered transactions page reads them instead of summing every sale it has.
      {303, "store sale figures", R"sql(
CREATE TABLE store_sale_figures (
  organization_id TEXT PRIMARY KEY REFERENCES organizations(id) ON DELETE CASCADE,
  matched INTEGER NOT NULL DEFAULT 0,
  counted INTEGER NOT NULL DEFAULT 0,
  total_amount REAL NOT NULL DEFAULT 0,
  total_profit REAL NOT NULL DEFAULT 0
);
INSERT INTO store_sale_figures (organization_id, matched, counted, total_amount, total_profit)
  SELECT organization_id, COUNT(*), TOTAL(voided_at IS NULL),
         TOTAL(CASE WHEN voided_at IS NULL THEN total_amount END),
         TOTAL(CASE WHEN voided_at IS NULL THEN profit END)
  FROM transactions GROUP BY organization_id;
CREATE TRIGGER store_sale_figures_added AFTER INSERT ON transactions BEGIN
  INSERT INTO store_sale_figures (organization_id) VALUES (NEW.organization_id)
    ON CONFLICT (organization_id) DO NOTHING;
  UPDATE store_sale_figures SET
    matched = matched + 1,
    counted = counted + (NEW.voided_at IS NULL),
    total_amount = total_amount + IIF(NEW.voided_at IS NULL, NEW.total_amount, 0),
    total_profit = total_profit + IIF(NEW.voided_at IS NULL, COALESCE(NEW.profit, 0), 0)
  WHERE organization_id = NEW.organization_id;
END;
CREATE TRIGGER store_sale_figures_removed AFTER DELETE ON transactions BEGIN
  UPDATE store_sale_figures SET
    matched = matched - 1,
    counted = counted - (OLD.voided_at IS NULL),
    total_amount = total_amount - IIF(OLD.voided_at IS NULL, OLD.total_amount, 0),
    total_profit = total_profit - IIF(OLD.voided_at IS NULL, COALESCE(OLD.profit, 0), 0)
  WHERE organization_id = OLD.organization_id;
END;
CREATE TRIGGER store_sale_figures_changed
AFTER UPDATE OF organization_id, total_amount, profit, voided_at ON transactions BEGIN
  UPDATE store_sale_figures SET
    matched = matched - 1,
    counted = counted - (OLD.voided_at IS NULL),
    total_amount = total_amount - IIF(OLD.voided_at IS NULL, OLD.total_amount, 0),
    total_profit = total_profit - IIF(OLD.voided_at IS NULL, COALESCE(OLD.profit, 0), 0)
  WHERE organization_id = OLD.organization_id;
  INSERT INTO store_sale_figures (organization_id) VALUES (NEW.organization_id)
    ON CONFLICT (organization_id) DO NOTHING;
  UPDATE store_sale_figures SET
    matched = matched + 1,
    counted = counted + (NEW.voided_at IS NULL),
    total_amount = total_amount + IIF(NEW.voided_at IS NULL, NEW.total_amount, 0),
    total_profit = total_profit + IIF(NEW.voided_at IS NULL, COALESCE(NEW.profit, 0), 0)
  WHERE organization_id = NEW.organization_id;
END;
)sql",
       R"sql(
CREATE TABLE store_sale_figures (
  organization_id TEXT PRIMARY KEY REFERENCES organizations(id) ON DELETE CASCADE,
  matched BIGINT NOT NULL DEFAULT 0,
  counted BIGINT NOT NULL DEFAULT 0,
  total_amount DOUBLE PRECISION NOT NULL DEFAULT 0,
  total_profit DOUBLE PRECISION NOT NULL DEFAULT 0
);
INSERT INTO store_sale_figures (organization_id, matched, counted, total_amount, total_profit)
  SELECT organization_id, COUNT(*), COUNT(*) FILTER (WHERE voided_at IS NULL),
         total(CASE WHEN voided_at IS NULL THEN total_amount END),
         total(CASE WHEN voided_at IS NULL THEN profit END)
  FROM transactions GROUP BY organization_id;

-- Adds a sale to its store's figures (sign 1) or takes it out (sign -1). Only an addition
-- makes the store's row: while a store is deleted its row may already be gone.
CREATE FUNCTION store_sale_figures_count(sale transactions, sign integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  IF sign > 0 THEN
    INSERT INTO store_sale_figures (organization_id) VALUES (sale.organization_id)
      ON CONFLICT (organization_id) DO NOTHING;
  END IF;
  UPDATE store_sale_figures f SET
    matched = f.matched + sign,
    counted = f.counted + CASE WHEN sale.voided_at IS NULL THEN sign ELSE 0 END,
    total_amount = f.total_amount
      + CASE WHEN sale.voided_at IS NULL THEN sign * sale.total_amount ELSE 0 END,
    total_profit = f.total_profit
      + CASE WHEN sale.voided_at IS NULL THEN sign * COALESCE(sale.profit, 0) ELSE 0 END
  WHERE f.organization_id = sale.organization_id;
END $$;

CREATE FUNCTION store_sale_figures_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_sale_figures_count(NEW, 1);
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_figures_added AFTER INSERT ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_sale_figures_added();

CREATE FUNCTION store_sale_figures_removed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_sale_figures_count(OLD, -1);
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_figures_removed AFTER DELETE ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_sale_figures_removed();

CREATE FUNCTION store_sale_figures_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_sale_figures_count(OLD, -1);
  PERFORM store_sale_figures_count(NEW, 1);
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_figures_changed
  AFTER UPDATE OF organization_id, total_amount, profit, voided_at ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_sale_figures_changed();
)sql"},
  };
}

}  // namespace tavelo::db
