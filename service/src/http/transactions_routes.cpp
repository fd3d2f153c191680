#include "http/transactions_routes.hpp"

#include "domain/correction.hpp"
#include "domain/numbers.hpp"
#include "domain/sale.hpp"
#include "http/json_input.hpp"
#include "http/products_routes.hpp"
#include "http/routes.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

Json optional_text_json(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Result create(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto sale = domain::record_sale(services.db, *actor, *body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  return Reply::json(transaction_json(sale->transaction), sale->repeated ? 200 : 201);
}

Result read(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::admin);
  if (!actor) return std::unexpected(actor.error());
  return store::transact(services.db, store::Access::read, [&](store::Connection& c) -> Result {
    auto sale = domain::load_sale(c, actor->organization_id, path_id(req));
    if (!sale) return std::unexpected(failure_reply(sale.error()));
    return Reply::json(transaction_json(*sale));
  });
}

Result correct(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::admin);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto sale = domain::correct_sale(services.db, *actor, path_id(req), *body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  return Reply::json(transaction_json(*sale));
}

Result void_one(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::admin);
  if (!actor) return std::unexpected(actor.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto sale = domain::void_sale(services.db, *actor, path_id(req), *body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  return Reply::json(transaction_json(*sale));
}

}  // namespace

Json transaction_json(const store::Transaction& t) {
  Json items = Json::array();
  std::int64_t count = 0;
  for (const auto& item : t.items) {
    count += item.quantity;
    items.push_back({{"id", item.id},
                     {"product_id", item.product_id},
                     {"product_variation_id",
                      item.product_variation_id ? Json(*item.product_variation_id) : Json(nullptr)},
                     {"quantity", item.quantity},
                     {"price", canonical_number(item.price)},
                     {"transaction_id", t.id},
                     {"product_name", item.product_name},
                     {"variation_name", optional_text_json(item.variation_name)},
                     {"variation_description", optional_text_json(item.variation_description)}});
  }
  return {{"id", t.id},
          {"total_amount", canonical_number(t.total_amount)},
          {"profit", t.profit ? canonical_number(*t.profit) : Json(nullptr)},
          {"discount", optional_text_json(t.discount)},
          {"payment_method", optional_text_json(t.payment_method)},
          {"created_at", t.created_at},
          {"voided_at", optional_text_json(t.voided_at)},
          {"void_reason", optional_text_json(t.void_reason)},
          {"idempotency_key", optional_text_json(t.idempotency_key)},
          {"item_count", count},
          {"items", std::move(items)}};
}

void register_transaction_routes(Router& router, Services& services) {
  router.rest(Method::post, "/transactions", bound(services, create));
  router.rest(Method::get, R"(/transactions/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/transactions/(\d{1,18}))", bound(services, correct));
  router.rest(Method::post, R"(/transactions/(\d{1,18})/void)", bound(services, void_one));
}

}  // namespace tavelo::http
