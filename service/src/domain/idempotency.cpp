/*
 * Reduces sales and offline changes to comparable forms, so a request sent twice can be
 * recognised. Numbers are brought to one spelling and object members come out in name order, which
 * makes equal requests give equal JSON text. Sales keep only selected members and have their own
 * comparison, which is lenient about the time; changes keep their whole body and are compared as
 * text.
 */
#include "domain/idempotency.hpp"

#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

// Absent and null members give the same result, as does a member asked of something that is not an
// object. A quantity of 3.0 becomes 3.
Json member_or_null(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  if (it == object.end()) return nullptr;
  if (it->is_number()) return canonical_number(it->get<double>());
  return *it;
}

// The value with every number in canonical form, members of objects in name order (the
// default JSON object keeps them sorted).
Json canonical(const Json& value) {
  if (value.is_number()) return canonical_number(value.get<double>());
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(canonical(element));
    return out;
  }
  if (value.is_object()) {
    Json out = Json::object();
    for (const auto& [name, member] : value.items()) out[name] = canonical(member);
    return out;
  }
  return value;
}

}  // namespace

// Items keep the order in which they were sent, so the same goods listed in another order give a
// different fingerprint. An `items` member that is missing or not an array counts as an empty
// list.
Json sale_fingerprint(const Json& sale, const std::optional<std::string>& created_at) {
  Json items = Json::array();
  if (auto it = sale.find("items"); it != sale.end() && it->is_array()) {
    for (const auto& item : *it) {
      items.push_back({{"product_id", member_or_null(item, "product_id")},
                       {"product_variation_id", member_or_null(item, "product_variation_id")},
                       {"quantity", member_or_null(item, "quantity")}});
    }
  }
  return {{"items", std::move(items)},
          {"discount_code", member_or_null(sale, "discount_code")},
          {"discount_percent", member_or_null(sale, "discount_percent")},
          {"discount_amount", member_or_null(sale, "discount_amount")},
          {"payment_method", member_or_null(sale, "payment_method")},
          {"created_at", created_at ? Json(*created_at) : Json(nullptr)}};
}

bool same_sale(const Json& original, const Json& repeat) {
  Json a = original;
  Json b = repeat;
  // Works on copies because [] may add the member. The rule runs one way: a repeat without a time
  // matches an original with one, but a repeat with a time does not match an original whose time
  // is null.
  if (b["created_at"].is_null()) a["created_at"] = nullptr;
  return a.dump() == b.dump();
}

std::string change_fingerprint(const std::string& resource, const std::string& method,
                               std::optional<std::int64_t> id, const Json& body) {
  Json change = {{"resource", resource},
                 {"method", method},
                 {"id", id ? Json(*id) : Json(nullptr)},
                 {"body", canonical(body)}};
  return change.dump();
}

}  // namespace tavelo::domain
