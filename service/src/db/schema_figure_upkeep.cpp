/*
 * Replaces the bodies of the four PostgreSQL functions that add a sale to, or take it out of, the
 * figures per hour and per piece of a sale number. The trigger functions call them by name, so
 * they pick up the new bodies with no change to any trigger or table. The SQLite side is a
 * statement that changes nothing, which keeps the version numbers the same on both databases.
 */
#include "db/schema_figure_upkeep.hpp"

namespace tavelo::db {

// Versions 800 and 802 must come first: they make these functions with a plain CREATE FUNCTION,
// which fails if the name and arguments already exist. The argument list and return type have to
// stay as they are there, since another argument type would make a second function beside the
// first and CREATE OR REPLACE refuses another return type.
std::vector<Migration> figure_upkeep_migrations() {
  // Each take function updates before it deletes, so the row that the sale just brought to zero
  // goes in the same call.
  return {
      // PostgreSQL plans the statements of an SQL function again on every call, while a PL/pgSQL
      // function keeps its plans for the connection's life. These run in every sale's insert,
      // where that planning cost more than the writing. Same statements, same order of rows.
      // SQLite's triggers hold their statements themselves.
      {902, "figure functions keep their plans", "SELECT 1;",
       R"sql(
CREATE OR REPLACE FUNCTION store_sale_hours_add(sale transactions) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO store_sale_hours AS h (organization_id, hour, sales, revenue, profit)
    VALUES (sale.organization_id, substr(sale.created_at, 1, 13), 1, sale.total_amount,
            COALESCE(sale.profit, 0))
    ON CONFLICT (organization_id, hour) DO UPDATE SET
      sales = h.sales + 1, revenue = h.revenue + excluded.revenue,
      profit = h.profit + excluded.profit;
END $$;
CREATE OR REPLACE FUNCTION store_sale_hours_take(sale transactions) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE store_sale_hours h SET
    sales = h.sales - 1, revenue = h.revenue - sale.total_amount,
    profit = h.profit - COALESCE(sale.profit, 0)
  WHERE h.organization_id = sale.organization_id AND h.hour = substr(sale.created_at, 1, 13);
  DELETE FROM store_sale_hours h
  WHERE h.organization_id = sale.organization_id AND h.hour = substr(sale.created_at, 1, 13)
    AND h.sales = 0;
END $$;
CREATE OR REPLACE FUNCTION store_number_figures_add(sale transactions) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO store_number_figures AS f
      (organization_id, digits, matched, counted, total_amount, total_profit)
    SELECT sale.organization_id, n.digits, 1,
           CASE WHEN sale.voided_at IS NULL THEN 1 ELSE 0 END,
           CASE WHEN sale.voided_at IS NULL THEN sale.total_amount ELSE 0 END,
           CASE WHEN sale.voided_at IS NULL THEN COALESCE(sale.profit, 0) ELSE 0 END
    FROM short_numbers(sale.id) AS n(digits)
    ON CONFLICT (organization_id, digits) DO UPDATE SET
      matched = f.matched + 1, counted = f.counted + excluded.counted,
      total_amount = f.total_amount + excluded.total_amount,
      total_profit = f.total_profit + excluded.total_profit;
END $$;
CREATE OR REPLACE FUNCTION store_number_figures_take(sale transactions) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE store_number_figures f SET
    matched = f.matched - 1,
    counted = f.counted - CASE WHEN sale.voided_at IS NULL THEN 1 ELSE 0 END,
    total_amount = f.total_amount - CASE WHEN sale.voided_at IS NULL THEN sale.total_amount ELSE 0 END,
    total_profit =
      f.total_profit - CASE WHEN sale.voided_at IS NULL THEN COALESCE(sale.profit, 0) ELSE 0 END
  WHERE f.organization_id = sale.organization_id AND f.digits IN (SELECT short_numbers(sale.id));
  DELETE FROM store_number_figures f
  WHERE f.organization_id = sale.organization_id AND f.matched = 0;
END $$;
)sql"},
  };
}

}  // namespace tavelo::db
