/*
 * Builds summary and search tables derived from sales: totals per hour, per product and per short
 * piece of the sale number, and an index of number endings. Each version creates its table, fills
 * it from the rows already present, then adds triggers that carry later writes over. The common
 * pattern is to take the old state of a sale out and add the new one, dropping rows that reach
 * zero. Sales feed the hour and number tables directly, while the product table follows the sale's
 * items and looks to the sale for its store and whether it is voided.
 */
#include "db/schema_sale_figures.hpp"

namespace tavelo::db {

// Triggers keep these tables right on every write of a sale or its items (recording, voiding,
// correcting, deleting a store), so that no code path can forget them. Removal paths only
// update or delete: while a store is deleted its figure rows may already be gone, and
// inserting one then would break its foreign key.
std::vector<Migration> sale_figure_migrations() {
  // The versions build on each other and must run in order: 801 makes the view number_positions
  // that 802 reads, and 803 adds a column to the table of 801 and replaces its insert trigger.
  // Each has a SQLite text and then a PostgreSQL text. A change to what a figure means has to be
  // made in both, and in the backfill as well as the triggers, or old and new sales would be
  // counted by different rules.
  return {
      // Counted (not voided) sales per store and UTC hour of `created_at` ("YYYY-MM-DDTHH"),
      // and per store and product, so that the all-time summary reads a few thousand hours
      // and products instead of every sale and item. A client calendar whose offset is whole
      // hours moves each hour to exactly one local day.
      {800, "store sale hours and product sales", R"sql(
CREATE TABLE store_sale_hours (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  hour TEXT NOT NULL,
  sales INTEGER NOT NULL,
  revenue REAL NOT NULL,
  profit REAL NOT NULL,
  PRIMARY KEY (organization_id, hour)
) WITHOUT ROWID;
INSERT INTO store_sale_hours (organization_id, hour, sales, revenue, profit)
  SELECT organization_id, substr(created_at, 1, 13), COUNT(*), TOTAL(total_amount), TOTAL(profit)
  FROM transactions WHERE voided_at IS NULL
  GROUP BY organization_id, substr(created_at, 1, 13);

CREATE TRIGGER store_sale_hours_added AFTER INSERT ON transactions
WHEN NEW.voided_at IS NULL BEGIN
  INSERT INTO store_sale_hours (organization_id, hour, sales, revenue, profit)
    VALUES (NEW.organization_id, substr(NEW.created_at, 1, 13), 1, NEW.total_amount,
            COALESCE(NEW.profit, 0))
    ON CONFLICT (organization_id, hour) DO UPDATE SET
      sales = sales + 1, revenue = revenue + excluded.revenue, profit = profit + excluded.profit;
END;
CREATE TRIGGER store_sale_hours_removed AFTER DELETE ON transactions
WHEN OLD.voided_at IS NULL BEGIN
  UPDATE store_sale_hours SET
    sales = sales - 1, revenue = revenue - OLD.total_amount,
    profit = profit - COALESCE(OLD.profit, 0)
  WHERE organization_id = OLD.organization_id AND hour = substr(OLD.created_at, 1, 13);
  DELETE FROM store_sale_hours
  WHERE organization_id = OLD.organization_id AND hour = substr(OLD.created_at, 1, 13)
    AND sales = 0;
END;
CREATE TRIGGER store_sale_hours_changed
AFTER UPDATE OF organization_id, created_at, total_amount, profit, voided_at ON transactions BEGIN
  UPDATE store_sale_hours SET
    sales = sales - 1, revenue = revenue - OLD.total_amount,
    profit = profit - COALESCE(OLD.profit, 0)
  WHERE OLD.voided_at IS NULL
    AND organization_id = OLD.organization_id AND hour = substr(OLD.created_at, 1, 13);
  DELETE FROM store_sale_hours
  WHERE organization_id = OLD.organization_id AND hour = substr(OLD.created_at, 1, 13)
    AND sales = 0;
  INSERT INTO store_sale_hours (organization_id, hour, sales, revenue, profit)
    SELECT NEW.organization_id, substr(NEW.created_at, 1, 13), 1, NEW.total_amount,
           COALESCE(NEW.profit, 0)
    WHERE NEW.voided_at IS NULL
    ON CONFLICT (organization_id, hour) DO UPDATE SET
      sales = sales + 1, revenue = revenue + excluded.revenue, profit = profit + excluded.profit;
END;

CREATE TABLE store_product_sales (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  product_id INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  revenue REAL NOT NULL,
  PRIMARY KEY (organization_id, product_id)
) WITHOUT ROWID;
INSERT INTO store_product_sales (organization_id, product_id, quantity, revenue)
  SELECT t.organization_id, i.product_id, SUM(i.quantity), TOTAL(i.price * i.quantity)
  FROM transaction_items i JOIN transactions t ON t.id = i.transaction_id
  WHERE t.voided_at IS NULL
  GROUP BY t.organization_id, i.product_id;

CREATE TRIGGER store_product_sales_item_added AFTER INSERT ON transaction_items BEGIN
  INSERT INTO store_product_sales (organization_id, product_id, quantity, revenue)
    SELECT t.organization_id, NEW.product_id, NEW.quantity, NEW.price * NEW.quantity
    FROM transactions t WHERE t.id = NEW.transaction_id AND t.voided_at IS NULL
    ON CONFLICT (organization_id, product_id) DO UPDATE SET
      quantity = quantity + excluded.quantity, revenue = revenue + excluded.revenue;
END;
CREATE TRIGGER store_product_sales_item_removed AFTER DELETE ON transaction_items BEGIN
  UPDATE store_product_sales SET
    quantity = quantity - OLD.quantity, revenue = revenue - OLD.price * OLD.quantity
  WHERE product_id = OLD.product_id AND organization_id =
    (SELECT organization_id FROM transactions WHERE id = OLD.transaction_id AND voided_at IS NULL);
  DELETE FROM store_product_sales
  WHERE product_id = OLD.product_id AND quantity = 0 AND organization_id =
    (SELECT organization_id FROM transactions WHERE id = OLD.transaction_id);
END;
-- Corrections replace a sale's items (delete, then insert); an item changed in place would
-- slip past the figures above, so it is refused.
CREATE TRIGGER store_product_sales_item_changed
BEFORE UPDATE OF transaction_id, product_id, quantity, price ON transaction_items BEGIN
  SELECT RAISE(ABORT, 'sale items are replaced, never changed in place');
END;
-- A sale that stops or starts counting (void, or a move to another store) takes its items
-- out of or back into its store's product figures.
CREATE TRIGGER store_product_sales_sale_changed
AFTER UPDATE OF organization_id, voided_at ON transactions
WHEN (OLD.voided_at IS NULL) != (NEW.voided_at IS NULL)
  OR OLD.organization_id != NEW.organization_id BEGIN
  UPDATE store_product_sales SET
    quantity = quantity - (SELECT SUM(i.quantity) FROM transaction_items i
                           WHERE i.transaction_id = OLD.id
                             AND i.product_id = store_product_sales.product_id),
    revenue = revenue - (SELECT TOTAL(i.price * i.quantity) FROM transaction_items i
                         WHERE i.transaction_id = OLD.id
                           AND i.product_id = store_product_sales.product_id)
  WHERE OLD.voided_at IS NULL AND organization_id = OLD.organization_id
    AND product_id IN (SELECT product_id FROM transaction_items WHERE transaction_id = OLD.id);
  DELETE FROM store_product_sales
  WHERE organization_id = OLD.organization_id AND quantity = 0
    AND product_id IN (SELECT product_id FROM transaction_items WHERE transaction_id = OLD.id);
  INSERT INTO store_product_sales (organization_id, product_id, quantity, revenue)
    SELECT NEW.organization_id, i.product_id, SUM(i.quantity), TOTAL(i.price * i.quantity)
    FROM transaction_items i WHERE i.transaction_id = NEW.id AND NEW.voided_at IS NULL
    GROUP BY i.product_id
    ON CONFLICT (organization_id, product_id) DO UPDATE SET
      quantity = quantity + excluded.quantity, revenue = revenue + excluded.revenue;
END;
-- Items leave while their sale is still there to say which store they counted for; the
-- cascade that follows finds none left.
CREATE TRIGGER store_product_sales_sale_removed BEFORE DELETE ON transactions BEGIN
  DELETE FROM transaction_items WHERE transaction_id = OLD.id;
END;
)sql",
       R"sql(
CREATE TABLE store_sale_hours (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  hour TEXT NOT NULL,
  sales BIGINT NOT NULL,
  revenue DOUBLE PRECISION NOT NULL,
  profit DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (organization_id, hour)
);
INSERT INTO store_sale_hours (organization_id, hour, sales, revenue, profit)
  SELECT organization_id, substr(created_at, 1, 13), COUNT(*), total(total_amount), total(profit)
  FROM transactions WHERE voided_at IS NULL
  GROUP BY organization_id, substr(created_at, 1, 13);

CREATE FUNCTION store_sale_hours_add(sale transactions) RETURNS void LANGUAGE sql AS $$
  INSERT INTO store_sale_hours AS h (organization_id, hour, sales, revenue, profit)
    VALUES (sale.organization_id, substr(sale.created_at, 1, 13), 1, sale.total_amount,
            COALESCE(sale.profit, 0))
    ON CONFLICT (organization_id, hour) DO UPDATE SET
      sales = h.sales + 1, revenue = h.revenue + excluded.revenue,
      profit = h.profit + excluded.profit;
$$;
CREATE FUNCTION store_sale_hours_take(sale transactions) RETURNS void LANGUAGE sql AS $$
  UPDATE store_sale_hours h SET
    sales = h.sales - 1, revenue = h.revenue - sale.total_amount,
    profit = h.profit - COALESCE(sale.profit, 0)
  WHERE h.organization_id = sale.organization_id AND h.hour = substr(sale.created_at, 1, 13);
  DELETE FROM store_sale_hours h
  WHERE h.organization_id = sale.organization_id AND h.hour = substr(sale.created_at, 1, 13)
    AND h.sales = 0;
$$;

CREATE FUNCTION store_sale_hours_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_sale_hours_add(NEW);
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_hours_added AFTER INSERT ON transactions
  FOR EACH ROW WHEN (NEW.voided_at IS NULL) EXECUTE FUNCTION store_sale_hours_added();

CREATE FUNCTION store_sale_hours_removed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_sale_hours_take(OLD);
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_hours_removed AFTER DELETE ON transactions
  FOR EACH ROW WHEN (OLD.voided_at IS NULL) EXECUTE FUNCTION store_sale_hours_removed();

CREATE FUNCTION store_sale_hours_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.voided_at IS NULL THEN
    PERFORM store_sale_hours_take(OLD);
  END IF;
  IF NEW.voided_at IS NULL THEN
    PERFORM store_sale_hours_add(NEW);
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER store_sale_hours_changed
  AFTER UPDATE OF organization_id, created_at, total_amount, profit, voided_at ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_sale_hours_changed();

CREATE TABLE store_product_sales (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  product_id BIGINT NOT NULL,
  quantity BIGINT NOT NULL,
  revenue DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (organization_id, product_id)
);
INSERT INTO store_product_sales (organization_id, product_id, quantity, revenue)
  SELECT t.organization_id, i.product_id, SUM(i.quantity), total(i.price * i.quantity)
  FROM transaction_items i JOIN transactions t ON t.id = i.transaction_id
  WHERE t.voided_at IS NULL
  GROUP BY t.organization_id, i.product_id;

CREATE FUNCTION store_product_sales_item_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO store_product_sales AS s (organization_id, product_id, quantity, revenue)
    SELECT t.organization_id, NEW.product_id, NEW.quantity, NEW.price * NEW.quantity
    FROM transactions t WHERE t.id = NEW.transaction_id AND t.voided_at IS NULL
    ON CONFLICT (organization_id, product_id) DO UPDATE SET
      quantity = s.quantity + excluded.quantity, revenue = s.revenue + excluded.revenue;
  RETURN NULL;
END $$;
CREATE TRIGGER store_product_sales_item_added AFTER INSERT ON transaction_items
  FOR EACH ROW EXECUTE FUNCTION store_product_sales_item_added();

CREATE FUNCTION store_product_sales_item_removed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE store_product_sales s SET
    quantity = s.quantity - OLD.quantity, revenue = s.revenue - OLD.price * OLD.quantity
  WHERE s.product_id = OLD.product_id AND s.organization_id =
    (SELECT t.organization_id FROM transactions t
     WHERE t.id = OLD.transaction_id AND t.voided_at IS NULL);
  DELETE FROM store_product_sales s
  WHERE s.product_id = OLD.product_id AND s.quantity = 0 AND s.organization_id =
    (SELECT t.organization_id FROM transactions t WHERE t.id = OLD.transaction_id);
  RETURN NULL;
END $$;
CREATE TRIGGER store_product_sales_item_removed AFTER DELETE ON transaction_items
  FOR EACH ROW EXECUTE FUNCTION store_product_sales_item_removed();

-- Corrections replace a sale's items (delete, then insert); an item changed in place would
-- slip past the figures above, so it is refused.
CREATE FUNCTION store_product_sales_item_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'sale items are replaced, never changed in place';
END $$;
CREATE TRIGGER store_product_sales_item_changed
  BEFORE UPDATE OF transaction_id, product_id, quantity, price ON transaction_items
  FOR EACH ROW EXECUTE FUNCTION store_product_sales_item_changed();

-- A sale that stops or starts counting (void, or a move to another store) takes its items
-- out of or back into its store's product figures.
CREATE FUNCTION store_product_sales_sale_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF OLD.voided_at IS NULL THEN
    UPDATE store_product_sales s SET
      quantity = s.quantity - (SELECT SUM(i.quantity) FROM transaction_items i
                               WHERE i.transaction_id = OLD.id
                                 AND i.product_id = s.product_id),
      revenue = s.revenue - (SELECT total(i.price * i.quantity) FROM transaction_items i
                             WHERE i.transaction_id = OLD.id
                               AND i.product_id = s.product_id)
    WHERE s.organization_id = OLD.organization_id
      AND s.product_id IN (SELECT i.product_id FROM transaction_items i
                           WHERE i.transaction_id = OLD.id);
  END IF;
  DELETE FROM store_product_sales s
  WHERE s.organization_id = OLD.organization_id AND s.quantity = 0
    AND s.product_id IN (SELECT i.product_id FROM transaction_items i
                         WHERE i.transaction_id = OLD.id);
  IF NEW.voided_at IS NULL THEN
    INSERT INTO store_product_sales AS s (organization_id, product_id, quantity, revenue)
      SELECT NEW.organization_id, i.product_id, SUM(i.quantity), total(i.price * i.quantity)
      FROM transaction_items i WHERE i.transaction_id = NEW.id
      GROUP BY i.product_id
      ON CONFLICT (organization_id, product_id) DO UPDATE SET
        quantity = s.quantity + excluded.quantity, revenue = s.revenue + excluded.revenue;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER store_product_sales_sale_changed
  AFTER UPDATE OF organization_id, voided_at ON transactions
  FOR EACH ROW WHEN ((OLD.voided_at IS NULL) <> (NEW.voided_at IS NULL)
                     OR OLD.organization_id <> NEW.organization_id)
  EXECUTE FUNCTION store_product_sales_sale_changed();

-- Items leave while their sale is still there to say which store they counted for; the
-- cascade that follows finds none left.
CREATE FUNCTION store_product_sales_sale_removed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM transaction_items WHERE transaction_id = OLD.id;
  RETURN OLD;
END $$;
CREATE TRIGGER store_product_sales_sale_removed BEFORE DELETE ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_product_sales_sale_removed();
)sql"},
      // Every ending of each sale's number ("4321", "321", "21", "1"), so that a search for
      // digits anywhere in the number is a prefix of some ending: an index range, not a scan.
      {801, "sale number endings", R"sql(
CREATE TABLE transaction_number_endings (
  organization_id TEXT NOT NULL,
  ending TEXT NOT NULL,
  transaction_id INTEGER NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
  PRIMARY KEY (organization_id, ending, transaction_id)
) WITHOUT ROWID;
CREATE INDEX transaction_number_endings_sale ON transaction_number_endings(transaction_id);
CREATE VIEW number_positions (position) AS
  VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16),
         (17), (18), (19), (20);
INSERT INTO transaction_number_endings (organization_id, ending, transaction_id)
  SELECT t.organization_id, substr(CAST(t.id AS TEXT), p.position), t.id
  FROM transactions t JOIN number_positions p ON p.position <= length(CAST(t.id AS TEXT));

CREATE TRIGGER transaction_number_endings_added AFTER INSERT ON transactions BEGIN
  INSERT INTO transaction_number_endings (organization_id, ending, transaction_id)
    SELECT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position), NEW.id
    FROM number_positions p WHERE p.position <= length(CAST(NEW.id AS TEXT));
END;
CREATE TRIGGER transaction_number_endings_moved AFTER UPDATE OF organization_id ON transactions
BEGIN
  UPDATE transaction_number_endings SET organization_id = NEW.organization_id
  WHERE transaction_id = NEW.id;
END;
)sql",
       R"sql(
-- Endings are looked up as a range up to the text followed by ":", which holds only in byte
-- order, whatever the database's own collation.
CREATE TABLE transaction_number_endings (
  organization_id TEXT NOT NULL,
  ending TEXT COLLATE "C" NOT NULL,
  transaction_id BIGINT NOT NULL REFERENCES transactions(id) ON DELETE CASCADE,
  PRIMARY KEY (organization_id, ending, transaction_id)
);
CREATE INDEX transaction_number_endings_sale ON transaction_number_endings(transaction_id);
CREATE VIEW number_positions (position) AS
  VALUES (1), (2), (3), (4), (5), (6), (7), (8), (9), (10), (11), (12), (13), (14), (15), (16),
         (17), (18), (19), (20);
INSERT INTO transaction_number_endings (organization_id, ending, transaction_id)
  SELECT t.organization_id, substr(CAST(t.id AS TEXT), p.position), t.id
  FROM transactions t JOIN number_positions p ON p.position <= length(CAST(t.id AS TEXT));

CREATE FUNCTION transaction_number_endings_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO transaction_number_endings (organization_id, ending, transaction_id)
    SELECT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position), NEW.id
    FROM number_positions p WHERE p.position <= length(CAST(NEW.id AS TEXT));
  RETURN NULL;
END $$;
CREATE TRIGGER transaction_number_endings_added AFTER INSERT ON transactions
  FOR EACH ROW EXECUTE FUNCTION transaction_number_endings_added();

CREATE FUNCTION transaction_number_endings_moved() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE transaction_number_endings e SET organization_id = NEW.organization_id
  WHERE e.transaction_id = NEW.id;
  RETURN NULL;
END $$;
CREATE TRIGGER transaction_number_endings_moved AFTER UPDATE OF organization_id ON transactions
  FOR EACH ROW EXECUTE FUNCTION transaction_number_endings_moved();
)sql"},
      // Counted sales per store and each piece of one or two digits of their numbers
      // ("4321": 4, 3, 2, 1, 43, 32, 21), so that the figures of a short number search, which
      // matches a large share of the sales, are read instead of summed over every match.
      {802, "short sale number figures", R"sql(
CREATE VIEW short_number_widths (width) AS VALUES (1), (2);
CREATE TABLE store_number_figures (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  digits TEXT NOT NULL,
  matched INTEGER NOT NULL,
  counted INTEGER NOT NULL,
  total_amount REAL NOT NULL,
  total_profit REAL NOT NULL,
  PRIMARY KEY (organization_id, digits)
) WITHOUT ROWID;
INSERT INTO store_number_figures
    (organization_id, digits, matched, counted, total_amount, total_profit)
  SELECT t.organization_id, n.digits, COUNT(*), TOTAL(t.voided_at IS NULL),
         TOTAL(CASE WHEN t.voided_at IS NULL THEN t.total_amount END),
         TOTAL(CASE WHEN t.voided_at IS NULL THEN t.profit END)
  FROM (SELECT DISTINCT t.id, substr(CAST(t.id AS TEXT), p.position, w.width) AS digits
        FROM transactions t JOIN number_positions p JOIN short_number_widths w
          ON p.position + w.width - 1 <= length(CAST(t.id AS TEXT))) n
  JOIN transactions t ON t.id = n.id
  GROUP BY t.organization_id, n.digits;

CREATE TRIGGER store_number_figures_added AFTER INSERT ON transactions BEGIN
  INSERT INTO store_number_figures
      (organization_id, digits, matched, counted, total_amount, total_profit)
    SELECT DISTINCT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position, w.width), 1,
           NEW.voided_at IS NULL, IIF(NEW.voided_at IS NULL, NEW.total_amount, 0),
           IIF(NEW.voided_at IS NULL, COALESCE(NEW.profit, 0), 0)
    FROM number_positions p JOIN short_number_widths w
      ON p.position + w.width - 1 <= length(CAST(NEW.id AS TEXT))
    WHERE true
    ON CONFLICT (organization_id, digits) DO UPDATE SET
      matched = matched + 1, counted = counted + excluded.counted,
      total_amount = total_amount + excluded.total_amount,
      total_profit = total_profit + excluded.total_profit;
END;
CREATE TRIGGER store_number_figures_removed AFTER DELETE ON transactions BEGIN
  UPDATE store_number_figures SET
    matched = matched - 1, counted = counted - (OLD.voided_at IS NULL),
    total_amount = total_amount - IIF(OLD.voided_at IS NULL, OLD.total_amount, 0),
    total_profit = total_profit - IIF(OLD.voided_at IS NULL, COALESCE(OLD.profit, 0), 0)
  WHERE organization_id = OLD.organization_id AND digits IN
    (SELECT substr(CAST(OLD.id AS TEXT), p.position, w.width)
     FROM number_positions p JOIN short_number_widths w
       ON p.position + w.width - 1 <= length(CAST(OLD.id AS TEXT)));
  DELETE FROM store_number_figures WHERE organization_id = OLD.organization_id AND matched = 0;
END;
CREATE TRIGGER store_number_figures_changed
AFTER UPDATE OF organization_id, total_amount, profit, voided_at ON transactions BEGIN
  UPDATE store_number_figures SET
    matched = matched - 1, counted = counted - (OLD.voided_at IS NULL),
    total_amount = total_amount - IIF(OLD.voided_at IS NULL, OLD.total_amount, 0),
    total_profit = total_profit - IIF(OLD.voided_at IS NULL, COALESCE(OLD.profit, 0), 0)
  WHERE organization_id = OLD.organization_id AND digits IN
    (SELECT substr(CAST(OLD.id AS TEXT), p.position, w.width)
     FROM number_positions p JOIN short_number_widths w
       ON p.position + w.width - 1 <= length(CAST(OLD.id AS TEXT)));
  DELETE FROM store_number_figures WHERE organization_id = OLD.organization_id AND matched = 0;
  INSERT INTO store_number_figures
      (organization_id, digits, matched, counted, total_amount, total_profit)
    SELECT DISTINCT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position, w.width), 1,
           NEW.voided_at IS NULL, IIF(NEW.voided_at IS NULL, NEW.total_amount, 0),
           IIF(NEW.voided_at IS NULL, COALESCE(NEW.profit, 0), 0)
    FROM number_positions p JOIN short_number_widths w
      ON p.position + w.width - 1 <= length(CAST(NEW.id AS TEXT))
    WHERE true
    ON CONFLICT (organization_id, digits) DO UPDATE SET
      matched = matched + 1, counted = counted + excluded.counted,
      total_amount = total_amount + excluded.total_amount,
      total_profit = total_profit + excluded.total_profit;
END;
)sql",
       R"sql(
CREATE VIEW short_number_widths (width) AS VALUES (1), (2);
CREATE TABLE store_number_figures (
  organization_id TEXT NOT NULL REFERENCES organizations(id) ON DELETE CASCADE,
  digits TEXT NOT NULL,
  matched BIGINT NOT NULL,
  counted BIGINT NOT NULL,
  total_amount DOUBLE PRECISION NOT NULL,
  total_profit DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (organization_id, digits)
);
-- The pieces of one or two digits of a sale number, each once, in order: writers that change
-- the figure rows of several sales at once lock them in one order and never deadlock.
CREATE FUNCTION short_numbers(id BIGINT) RETURNS SETOF TEXT LANGUAGE sql STABLE AS $$
  SELECT DISTINCT substr(CAST(id AS TEXT), p.position, w.width) AS digits
  FROM number_positions p CROSS JOIN short_number_widths w
  WHERE p.position + w.width - 1 <= length(CAST(id AS TEXT))
  ORDER BY digits;
$$;
INSERT INTO store_number_figures
    (organization_id, digits, matched, counted, total_amount, total_profit)
  SELECT t.organization_id, n.digits, COUNT(*),
         COUNT(*) FILTER (WHERE t.voided_at IS NULL),
         COALESCE(SUM(t.total_amount) FILTER (WHERE t.voided_at IS NULL), 0),
         COALESCE(SUM(t.profit) FILTER (WHERE t.voided_at IS NULL), 0)
  FROM transactions t CROSS JOIN LATERAL short_numbers(t.id) AS n(digits)
  GROUP BY t.organization_id, n.digits;

CREATE FUNCTION store_number_figures_add(sale transactions) RETURNS void LANGUAGE sql AS $$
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
$$;
CREATE FUNCTION store_number_figures_take(sale transactions) RETURNS void LANGUAGE sql AS $$
  UPDATE store_number_figures f SET
    matched = f.matched - 1,
    counted = f.counted - CASE WHEN sale.voided_at IS NULL THEN 1 ELSE 0 END,
    total_amount = f.total_amount - CASE WHEN sale.voided_at IS NULL THEN sale.total_amount ELSE 0 END,
    total_profit =
      f.total_profit - CASE WHEN sale.voided_at IS NULL THEN COALESCE(sale.profit, 0) ELSE 0 END
  WHERE f.organization_id = sale.organization_id AND f.digits IN (SELECT short_numbers(sale.id));
  DELETE FROM store_number_figures f
  WHERE f.organization_id = sale.organization_id AND f.matched = 0;
$$;

CREATE FUNCTION store_number_figures_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_number_figures_add(NEW);
  RETURN NULL;
END $$;
CREATE TRIGGER store_number_figures_added AFTER INSERT ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_number_figures_added();

CREATE FUNCTION store_number_figures_removed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_number_figures_take(OLD);
  RETURN NULL;
END $$;
CREATE TRIGGER store_number_figures_removed AFTER DELETE ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_number_figures_removed();

CREATE FUNCTION store_number_figures_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM store_number_figures_take(OLD);
  PERFORM store_number_figures_add(NEW);
  RETURN NULL;
END $$;
CREATE TRIGGER store_number_figures_changed
  AFTER UPDATE OF organization_id, total_amount, profit, voided_at ON transactions
  FOR EACH ROW EXECUTE FUNCTION store_number_figures_changed();
)sql"},
      // Each ending carries its sale's time, so that a number search reads, sorts and bounds
      // the matches by time from the endings alone and looks up only the sales of the page.
      {803, "sale number endings carry the sale's time", R"sql(
ALTER TABLE transaction_number_endings ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
UPDATE transaction_number_endings SET created_at =
  (SELECT t.created_at FROM transactions t WHERE t.id = transaction_id);
DROP TRIGGER transaction_number_endings_added;
CREATE TRIGGER transaction_number_endings_added AFTER INSERT ON transactions BEGIN
  INSERT INTO transaction_number_endings (organization_id, ending, transaction_id, created_at)
    SELECT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position), NEW.id, NEW.created_at
    FROM number_positions p WHERE p.position <= length(CAST(NEW.id AS TEXT));
END;
CREATE TRIGGER transaction_number_endings_timed AFTER UPDATE OF created_at ON transactions BEGIN
  UPDATE transaction_number_endings SET created_at = NEW.created_at WHERE transaction_id = NEW.id;
END;
)sql",
       R"sql(
ALTER TABLE transaction_number_endings ADD COLUMN created_at TEXT NOT NULL DEFAULT '';
UPDATE transaction_number_endings e SET created_at = t.created_at
  FROM transactions t WHERE t.id = e.transaction_id;
CREATE OR REPLACE FUNCTION transaction_number_endings_added() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO transaction_number_endings (organization_id, ending, transaction_id, created_at)
    SELECT NEW.organization_id, substr(CAST(NEW.id AS TEXT), p.position), NEW.id, NEW.created_at
    FROM number_positions p WHERE p.position <= length(CAST(NEW.id AS TEXT));
  RETURN NULL;
END $$;
CREATE FUNCTION transaction_number_endings_timed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE transaction_number_endings e SET created_at = NEW.created_at
  WHERE e.transaction_id = NEW.id;
  RETURN NULL;
END $$;
CREATE TRIGGER transaction_number_endings_timed AFTER UPDATE OF created_at ON transactions
  FOR EACH ROW EXECUTE FUNCTION transaction_number_endings_timed();
)sql"},
  };
}

}  // namespace tavelo::db
