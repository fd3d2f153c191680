/*
 * Answers one page of a store's records together with totals over the whole filtered set.
 * record_page runs the row query and the totals query in one read transaction, then turns each row
 * into JSON through row_json and the totals through summary_json. The resource picks the members
 * in both, and the product view narrows what a product row and its summary show. Query errors come
 * back as internal failures.
 */
#include "domain/record_pages.hpp"

#include "db/page_queries.hpp"
#include "domain/numbers.hpp"
#include "domain/record_json.hpp"

namespace tavelo::domain {
namespace {

using db::Resource;

// Carries both query results out of the read transaction, so the JSON is built after db::transact
// has returned.
struct PageData {
  db::Rows rows;
  std::optional<db::Row> totals;
};

// The view decides how much of a product is shown: selector stops at id and name, catalog leaves
// out cogs, and full has everything.
Json product_row(const db::Row& row, const std::string& uploads_base, ProductView view) {
  Json out = {{"id", row.integer("id")}, {"name", row.text("name")}};
  if (view == ProductView::selector) return out;
  auto photo = row.optional_text("photo");
  out["price"] = number_member(row, "price");
  out["description"] = text_member(row, "description");
  out["stock"] = integer_member(row, "stock");
  out["bundle_quantity"] = integer_member(row, "bundle_quantity");
  out["bundle_price"] = number_member(row, "bundle_price");
  out["photo_url"] = photo ? Json(uploads_base + *photo) : Json(nullptr);
  // The cost is kept out of the catalog view by leaving the member out altogether, not by sending
  // null.
  if (view != ProductView::catalog) out["cogs"] = number_member(row, "cogs");
  return out;
}

// Each resource has its own set of members, which must match the columns its page query selects.
// `view` and `uploads_base` matter only for products.
Json row_json(Resource resource, const db::Row& row, const std::string& uploads_base,
              ProductView view) {
  switch (resource) {
    case Resource::products:
      return product_row(row, uploads_base, view);
    case Resource::discounts:
      return {{"id", row.integer("id")},
              {"name", text_member(row, "name")},
              {"code", text_member(row, "code")},
              {"type", text_member(row, "type")},
              {"percentage", number_member(row, "percentage")},
              {"product_id", integer_member(row, "product_id")}};
    case Resource::expenses:
      return {{"id", row.integer("id")},
              {"amount", number_member(row, "amount")},
              {"description", text_member(row, "description")},
              {"date", text_member(row, "date")},
              {"category", text_member(row, "category")},
              {"payment_method", text_member(row, "payment_method")}};
    // Transactions leave the switch and are built by the return below it, so the function has a
    // value to return on that path.
    case Resource::transactions:
      break;
  }
  return {{"id", row.integer("id")},
          {"total_amount", number_member(row, "total_amount")},
          {"created_at", text_member(row, "created_at")},
          {"discount", text_member(row, "discount")},
          {"profit", number_member(row, "profit")},
          {"payment_method", text_member(row, "payment_method")},
          {"voided_at", text_member(row, "voided_at")},
          {"item_count", row.integer("item_count")}};
}

// Totals divided by their count, rounded as the client rounds; 0 without rows.
Json average(double amount, std::int64_t count) {
  // A total of 10000 over 3 rows gives 3333.
  return canonical_number(count > 0 ? js_round(amount / count) : 0);
}

// `totals` is the single row of aggregates for the filter, not for the page, so the summary stays
// the same while the client moves through the pages.
Json summary_json(Resource resource, const db::Row& totals, ProductView view) {
  // The counts are read as reals and cast back to integers, so they appear in the JSON as whole
  // numbers.
  auto count = [&](std::string_view column) {
    return static_cast<std::int64_t>(totals.real(column));
  };
  Json summary = {{"total", count("matched")}};
  switch (resource) {
    case Resource::products:
      // Stock level counts are given only in the full view; the other views get just the total.
      if (view == ProductView::full) {
        summary["inStock"] = count("in_stock");
        summary["lowStock"] = count("low_stock");
        summary["outOfStock"] = count("out_of_stock");
      }
      break;
    case Resource::discounts:
      break;
    case Resource::expenses:
      summary["totalAmount"] = canonical_number(totals.real("total_amount"));
      summary["average"] = average(totals.real("total_amount"), count("matched"));
      break;
    case Resource::transactions: {
      auto counted = count("counted");
      // Replaces the matched count set above. The average must divide by the same count, or it
      // would not agree with the total shown beside it. The page's own `total` still uses the
      // matched count, so the two can differ.
      summary["total"] = counted;
      summary["totalAmount"] = canonical_number(totals.real("total_amount"));
      summary["totalProfit"] = canonical_number(totals.real("total_profit"));
      summary["average"] = average(totals.real("total_amount"), counted);
      break;
    }
  }
  return summary;
}

}  // namespace

Outcome<Json> record_page(db::Database& db, const std::string& uploads_base, Resource resource,
                          const RecordQuery& query) {
  // Rows and totals are read in the same transaction with the same filter, so that both describe
  // one state of the store. Only the rows take the offset and limit.
  auto data = db::transact(
      db, db::Access::read, [&](db::Connection& c) -> std::expected<PageData, std::string> {
        auto rows = db::page_rows(c, resource, query.filter, query.offset, query.limit);
        if (!rows) return std::unexpected(rows.error());
        auto totals = db::page_totals(c, resource, query.filter);
        if (!totals) return std::unexpected(totals.error());
        return PageData{std::move(*rows), std::move(*totals)};
      });
  if (!data) return std::unexpected(Failure::internal(data.error()));
  Json rows = Json::array();
  for (const auto& row : data->rows) {
    rows.push_back(row_json(resource, row, uploads_base, query.view));
  }
  // `total` counts every matching row, which lets a client work out how many pages there are: 65
  // matches at a limit of 30 make three pages.
  return Json{{"data", std::move(rows)},
              {"total", static_cast<std::int64_t>(data->totals->real("matched"))},
              {"offset", query.offset},
              {"limit", query.limit},
              {"summary", summary_json(resource, *data->totals, query.view)}};
}

}  // namespace tavelo::domain
