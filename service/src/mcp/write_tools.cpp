/*
 * Carries out the tools that change a store: new products, stock corrections, expenses and sales.
 * The first three run their domain call inside `write`, which opens one transaction on the actor's
 * store and hands a failure out as the tool's answer; a sale passes the database itself to
 * domain::record_sale. Apart from the sale's key, arguments go to the domain functions as raw
 * JSON. The schemas at the end tell applications what to send.
 */
#include "db/store_turn.hpp"
#include "domain/expenses.hpp"
#include "domain/numbers.hpp"
#include "domain/products.hpp"
#include "domain/record_answers.hpp"
#include "domain/sale.hpp"
#include "domain/stock.hpp"
#include "mcp/tools.hpp"

namespace tavelo::mcp {
namespace {

using domain::Failure;

// Runs `work(Connection&) -> domain::Outcome<Json>` in one write transaction of the store.
template <class Work>
ToolResult write(const ToolCall& call, Work work) {
  // The error is returned from inside the transaction rather than after it, so that
  // transact_in_store sees the failure.
  return db::transact_in_store(call.db, call.actor.organization_id, db::Access::write,
                               [&](db::Connection& c) -> ToolResult {
                                 auto done = work(c);
                                 if (!done) return std::unexpected(done.error());
                                 return std::move(*done);
                               });
}

ToolResult create_product(const ToolCall& call) {
  return write(call, [&](db::Connection& c) -> domain::Outcome<Json> {
    auto product = domain::create_product(c, call.actor, call.arguments);
    if (!product) return std::unexpected(product.error());
    return domain::product_json(*product, call.uploads_base);
  });
}

// The result of domain::adjust_stock serves only to tell success from failure. The product is then
// loaded on the same connection, within the same transaction, so the answer shows the stock just
// written.
ToolResult adjust_stock(const ToolCall& call) {
  return write(call, [&](db::Connection& c) -> domain::Outcome<Json> {
    if (auto done = domain::adjust_stock(c, call.actor, call.arguments); !done) {
      return std::unexpected(done.error());
    }
    // operator[] on a const Json needs the key to be present, so this line depends on
    // domain::adjust_stock having refused a call without product_id.
    auto id = domain::whole_number(call.arguments["product_id"]).value_or(0);
    auto product = domain::load_product(c, call.actor.organization_id, id);
    if (!product) return std::unexpected(product.error());
    return domain::product_json(*product, call.uploads_base);
  });
}

ToolResult create_expense(const ToolCall& call) {
  return write(call, [&](db::Connection& c) -> domain::Outcome<Json> {
    auto expense = domain::create_expense(c, call.actor, call.arguments);
    if (!expense) return std::unexpected(expense.error());
    return domain::expense_json(*expense);
  });
}

// An application that retries a call after a lost answer must not sell twice, so the key that
// makes a sale idempotent is required here.
ToolResult record_sale(const ToolCall& call) {
  // Checked before the database is touched; a key that is absent, not a text or empty gets the
  // same answer.
  auto key = call.arguments.find("idempotency_key");
  if (key == call.arguments.end() || !key->is_string() || key->get<std::string>().empty()) {
    return std::unexpected(Failure::invalid("ID checkout wajib diisi."));
  }
  // Not wrapped in `write`: this function takes the database and not an open connection, so its
  // transaction is its own affair.
  auto sale = domain::record_sale(call.db, call.actor, call.arguments);
  if (!sale) return std::unexpected(sale.error());
  return domain::transaction_json(sale->transaction);
}

Json text(const char* description) { return {{"type", "string"}, {"description", description}}; }
// In JSON Schema "number" allows fractions and "integer" does not, hence money uses this one and
// pieces and ids the other.
Json number(const char* description) { return {{"type", "number"}, {"description", description}}; }
Json integer(const char* description) {
  return {{"type", "integer"}, {"description", description}};
}

// nlohmann reads a braced list as an object when each element is a pair that starts with a string,
// and as an array otherwise. So {{"type", "object"}} is an object, while {"product_id",
// "quantity"} in the sale's items stays an array of names.
Json schema(Json properties, std::vector<std::string> required) {
  return {{"type", "object"}, {"properties", std::move(properties)}, {"required", required}};
}

}  // namespace

// The `true` in each entry marks the tool as needing a connection with write access. Names must
// differ from those of the reading tools too, because find_tool returns the first match and the
// reading ones come first.
std::vector<Tool> write_tools() {
  return {
      {"create_product", "Adds a product to the store's catalogue.",
       schema({{"name", text("Product name.")},
               {"price", number("Selling price in Rupiah.")},
               {"cogs", number("Cost of goods per piece in Rupiah.")},
               {"stock", integer("Pieces in stock.")},
               {"description", text("Description.")},
               {"bundle_quantity", integer("Pieces in a bundle with its own price.")},
               {"bundle_price", number("Price of one bundle in Rupiah.")}},
              {"name", "price"}),
       true, create_product},
      {"adjust_stock",
       "Sets a product's (or variation's) stock to a counted number, recorded as a stock "
       "correction with its reason.",
       schema({{"product_id", integer("The product.")},
               {"product_variation_id", integer("The variation, for products with variations.")},
               {"new_stock", integer("Pieces counted.")},
               {"reason", text("Why the stock changes (at least 5 characters).")}},
              {"product_id", "new_stock", "reason"}),
       true, adjust_stock},
      {"create_expense", "Records an expense of the store.",
       schema({{"amount", number("Amount in Rupiah.")},
               {"description", text("What was paid for.")},
               {"category", text("tagihan, operasional, pembelian, gaji or lainnya.")},
               {"payment_method", text("cash, qris, transfer or kartu.")},
               {"date", text("When it was paid, ISO 8601 (now when absent).")}},
              {"amount", "description"}),
       true, create_expense},
      {"record_sale",
       "Records a sale priced from the store's own prices, bundle prices and discounts; the "
       "stock goes down. Sending the same idempotency_key again answers the same sale.",
       schema({{"items",
                {{"type", "array"},
                 {"items",
                  {{"type", "object"},
                   {"properties",
                    {{"product_id", integer("The product.")},
                     {"product_variation_id", integer("The variation, if any.")},
                     {"quantity", integer("Pieces sold.")}}},
                   {"required", {"product_id", "quantity"}}}}}},
               {"payment_method", text("cash, qris, transfer or kartu.")},
               {"discount_code", text("A discount code of the store.")},
               {"idempotency_key", text("A unique text per sale, the same when retried.")}},
              {"items", "idempotency_key"}),
       true, record_sale},
  };
}

}  // namespace tavelo::mcp
