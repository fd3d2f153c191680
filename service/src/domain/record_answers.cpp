/*
 * Builds the JSON documents for products, expenses, sales and a store's figures from structs that
 * were read beforehand. The functions touch no database and share no state: a struct goes in and a
 * new document comes out. Money amounts pass through canonical_number, so a whole amount is
 * written as 3 and not 3.0. Missing optionals become null members instead of being left out, so a
 * record's set of members stays the same whatever it holds.
 */
#include "domain/record_answers.hpp"

#include "domain/numbers.hpp"
#include "domain/record_json.hpp"

namespace tavelo::domain {
namespace {

// Upper bound for both product lists of the store summary; a store with fewer products gets
// shorter lists.
constexpr std::size_t kProductsShown = 5;

Json figures_json(const db::ProductFigures& p) {
  return {{"product_id", p.product_id},
          {"product_name", p.product_name},
          {"quantity_sold", p.quantity_sold},
          {"total_revenue", canonical_number(p.total_revenue)}};
}

}  // namespace

Json product_json(const db::Product& p, const std::string& uploads_base) {
  // Starting from an explicit array makes a product without variations answer [] and not null,
  // which is what a default-made Json would give.
  Json variations = Json::array();
  for (const auto& v : p.variations) {
    variations.push_back({{"id", v.id},
                          {"name", v.name},
                          {"description", or_null(v.description)},
                          {"price", canonical_number(v.price)},
                          {"cogs", canonical_number(v.cogs)},
                          {"stock", v.stock},
                          {"bundle_quantity", or_null(v.bundle_quantity)},
                          {"bundle_price", number_or_null(v.bundle_price)}});
  }
  return {{"id", p.id},
          {"name", p.name},
          {"description", or_null(p.description)},
          {"price", canonical_number(p.price)},
          {"cogs", canonical_number(p.cogs)},
          {"stock", p.stock},
          {"bundle_quantity", or_null(p.bundle_quantity)},
          {"bundle_price", number_or_null(p.bundle_price)},
          {"photo_url", p.photo ? Json(uploads_base + *p.photo) : Json(nullptr)},
          {"variations", std::move(variations)},
          {"created_at", p.created_at},
          {"updated_at", p.updated_at}};
}

Json expense_json(const db::Expense& e) {
  return {{"id", e.id},
          {"amount", canonical_number(e.amount)},
          {"description", or_null(e.description)},
          {"date", e.date},
          {"category", or_null(e.category)},
          {"payment_method", or_null(e.payment_method)},
          {"created_at", e.created_at},
          {"updated_at", e.updated_at}};
}

// item_count counts pieces, not lines: two items with quantities 2 and 3 give 5. A sale without
// items answers 0 and an empty array.
Json transaction_json(const db::Transaction& t) {
  Json items = Json::array();
  std::int64_t count = 0;
  for (const auto& item : t.items) {
    count += item.quantity;
    items.push_back({{"id", item.id},
                     {"product_id", item.product_id},
                     {"product_variation_id", or_null(item.product_variation_id)},
                     {"quantity", item.quantity},
                     {"price", canonical_number(item.price)},
                     {"transaction_id", t.id},
                     {"product_name", item.product_name},
                     {"variation_name", or_null(item.variation_name)},
                     {"variation_description", or_null(item.variation_description)}});
  }
  return {{"id", t.id},
          {"total_amount", canonical_number(t.total_amount)},
          {"profit", number_or_null(t.profit)},
          {"discount", or_null(t.discount)},
          {"payment_method", or_null(t.payment_method)},
          {"created_at", t.created_at},
          {"voided_at", or_null(t.voided_at)},
          {"void_reason", or_null(t.void_reason)},
          {"idempotency_key", or_null(t.idempotency_key)},
          {"item_count", count},
          {"items", std::move(items)}};
}

// Relies on the order of figures.products: its front becomes the top list and its back the
// underperforming list, and nothing is sorted here.
Json store_summary_json(const db::StoreFigures& figures) {
  Json chart = Json::array();
  for (const auto& day : figures.days) {
    chart.push_back({{"date", day.date},
                     {"revenue", canonical_number(day.revenue)},
                     {"profit", canonical_number(day.profit)},
                     {"expenses", canonical_number(day.expenses)}});
  }
  Json top = Json::array();
  for (const auto& p : figures.products) {
    if (top.size() == kProductsShown) break;
    top.push_back(figures_json(p));
  }
  Json under = Json::array();
  // Walking backwards puts the last product first. Products without revenue are skipped and use up
  // no place. The two lists can overlap: with six earning products the top list holds the 1st to
  // the 5th, and this one the 6th back to the 2nd.
  for (auto it = figures.products.rbegin(); it != figures.products.rend(); ++it) {
    if (under.size() == kProductsShown) break;
    if (it->total_revenue > 0) under.push_back(figures_json(*it));
  }
  // Without sales the average is 0, which avoids a division by zero. A revenue of 10000 over 4
  // sales gives 2500.
  double average = figures.sales > 0 ? figures.revenue / static_cast<double>(figures.sales) : 0;
  return {{"total_revenue", canonical_number(figures.revenue)},
          {"total_transactions", figures.sales},
          {"total_profit", canonical_number(figures.profit)},
          {"average_transaction", canonical_number(average)},
          {"total_expenses", canonical_number(figures.expenses)},
          {"chart_data", std::move(chart)},
          {"top_5_products", std::move(top)},
          {"underperforming_products", std::move(under)}};
}

}  // namespace tavelo::domain
