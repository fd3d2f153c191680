/*
 * Maps the values of a draft to the request body for a product, an expense or a sale. The values
 * must already have the normalised shape, since at() throws on a missing member and the dates are
 * read as strings. Completeness is not checked here; draft_complete does that. Optional members
 * are left out rather than sent empty.
 */
#include "ai/draft_records.hpp"

namespace tavelo::ai {

using nlohmann::json;

json product_body(const json& values) {
  json body = {{"name", values.at("name")},
               {"price", values.at("price")},
               {"cogs", values.at("cogs")},
               {"stock", values.at("stock")}};
  if (values.at("description") != "") body["description"] = values.at("description");
  return body;
}

json expense_body(const json& values) {
  return {{"description", values.at("description")},
          {"amount", values.at("amount")},
          {"date", values.at("date").get<std::string>() + "T00:00:00.000Z"},
          {"category", values.at("category")},
          {"payment_method", values.at("payment_method")}};
}

json sale_body(const json& values, const std::optional<std::string>& idempotency_key) {
  json items = json::array();
  // The item's name and the draft's source_total are not passed on.
  for (const auto& item : values.at("items")) {
    json line = {{"product_id", item.at("product_id")}, {"quantity", item.at("quantity")}};
    if (!item.at("product_variation_id").is_null()) {
      line["product_variation_id"] = item.at("product_variation_id");
    }
    items.push_back(std::move(line));
  }
  json body = {{"items", std::move(items)},
               {"payment_method", values.at("payment_method")},
               {"created_at", values.at("date").get<std::string>() + "T05:00:00.000Z"}};
  // No discount is no discount member at all, not a discount of Rp 0.
  if (values.at("discount_amount") != 0) body["discount_amount"] = values.at("discount_amount");
  if (idempotency_key) body["idempotency_key"] = *idempotency_key;
  return body;
}

}  // namespace tavelo::ai
