#include "http/page_routes.hpp"

#include "db/page_queries.hpp"
#include "domain/numbers.hpp"
#include "domain/record_json.hpp"
#include "http/access.hpp"
#include "http/page_query.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using db::Resource;

struct PageData {
  db::Rows rows;
  std::optional<db::Row> totals;
};

Json product_row(const Request& req, const Services& services, const db::Row& row,
                 ProductView view) {
  Json out = {{"id", row.integer("id")}, {"name", row.text("name")}};
  if (view == ProductView::selector) return out;
  auto photo = row.optional_text("photo");
  out["price"] = domain::number_member(row, "price");
  out["description"] = domain::text_member(row, "description");
  out["stock"] = domain::integer_member(row, "stock");
  out["bundle_quantity"] = domain::integer_member(row, "bundle_quantity");
  out["bundle_price"] = domain::number_member(row, "bundle_price");
  out["photo_url"] = photo ? Json(upload_url(req, services, *photo)) : Json(nullptr);
  if (view != ProductView::catalog) out["cogs"] = domain::number_member(row, "cogs");
  return out;
}

Json row_json(const Request& req, const Services& services, Resource resource, const db::Row& row,
              ProductView view) {
  switch (resource) {
    case Resource::products:
      return product_row(req, services, row, view);
    case Resource::discounts:
      return {{"id", row.integer("id")},
              {"name", domain::text_member(row, "name")},
              {"code", domain::text_member(row, "code")},
              {"type", domain::text_member(row, "type")},
              {"percentage", domain::number_member(row, "percentage")},
              {"product_id", domain::integer_member(row, "product_id")}};
    case Resource::expenses:
      return {{"id", row.integer("id")},
              {"amount", domain::number_member(row, "amount")},
              {"description", domain::text_member(row, "description")},
              {"date", domain::text_member(row, "date")},
              {"category", domain::text_member(row, "category")},
              {"payment_method", domain::text_member(row, "payment_method")}};
    case Resource::transactions:
      break;
  }
  return {{"id", row.integer("id")},
          {"total_amount", domain::number_member(row, "total_amount")},
          {"created_at", domain::text_member(row, "created_at")},
          {"discount", domain::text_member(row, "discount")},
          {"profit", domain::number_member(row, "profit")},
          {"payment_method", domain::text_member(row, "payment_method")},
          {"voided_at", domain::text_member(row, "voided_at")},
          {"item_count", row.integer("item_count")}};
}

// Totals divided by their count, rounded as the client rounds; 0 without rows.
Json average(double amount, std::int64_t count) {
  return domain::canonical_number(count > 0 ? domain::js_round(amount / count) : 0);
}

Json summary_json(Resource resource, const db::Row& totals, ProductView view) {
  auto count = [&](std::string_view column) {
    return static_cast<std::int64_t>(totals.real(column));
  };
  Json summary = {{"total", count("matched")}};
  switch (resource) {
    case Resource::products:
      if (view == ProductView::full) {
        summary["inStock"] = count("in_stock");
        summary["lowStock"] = count("low_stock");
        summary["outOfStock"] = count("out_of_stock");
      }
      break;
    case Resource::discounts:
      break;
    case Resource::expenses:
      summary["totalAmount"] = domain::canonical_number(totals.real("total_amount"));
      summary["average"] = average(totals.real("total_amount"), count("matched"));
      break;
    case Resource::transactions: {
      auto counted = count("counted");
      summary["total"] = counted;
      summary["totalAmount"] = domain::canonical_number(totals.real("total_amount"));
      summary["totalProfit"] = domain::canonical_number(totals.real("total_profit"));
      summary["average"] = average(totals.real("total_amount"), counted);
      break;
    }
  }
  return summary;
}

Result page(const Request& req, Services& services, Resource resource) {
  auto access =
      require_store(req, services, resource == Resource::transactions ? Need::admin : Need::member);
  if (!access) return std::unexpected(access.error());
  auto query = read_page_query(req.raw.params, access->organization_id);
  if (!query) return std::unexpected(query.error());
  auto answer = page_json(req, services, resource, *query);
  if (!answer) return std::unexpected(answer.error());
  return Reply::json(std::move(*answer));
}

}  // namespace

std::expected<Json, HttpError> page_json(const Request& req, Services& services, Resource resource,
                                         const RecordQuery& query) {
  auto data = db::transact(services.db, db::Access::read,
                           [&](db::Connection& c) -> std::expected<PageData, std::string> {
                             auto rows = db::page_rows(c, resource, query.filter, query.offset,
                                                       query.limit);
                             if (!rows) return std::unexpected(rows.error());
                             auto totals = db::page_totals(c, resource, query.filter);
                             if (!totals) return std::unexpected(totals.error());
                             return PageData{std::move(*rows), std::move(*totals)};
                           });
  if (!data) return std::unexpected(HttpError::internal(data.error()));
  Json rows = Json::array();
  for (const auto& row : data->rows) {
    rows.push_back(row_json(req, services, resource, row, query.view));
  }
  return Json{{"data", std::move(rows)},
              {"total", static_cast<std::int64_t>(data->totals->real("matched"))},
              {"offset", query.offset},
              {"limit", query.limit},
              {"summary", summary_json(resource, *data->totals, query.view)}};
}

void register_page_routes(Router& router, Services& services) {
  const std::pair<const char*, Resource> resources[] = {
      {"/products/page", Resource::products},
      {"/discounts/page", Resource::discounts},
      {"/expenses/page", Resource::expenses},
      {"/transactions/page", Resource::transactions},
  };
  for (const auto& [path, resource] : resources) {
    router.rest(Method::get, path, [&services, resource](const Request& req) {
      return page(req, services, resource);
    });
  }
}

}  // namespace tavelo::http
