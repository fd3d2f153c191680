#include "http/transactions_routes.hpp"

#include "db/sale_corrections_store.hpp"
#include "domain/correction.hpp"
#include "domain/numbers.hpp"
#include "domain/record_json.hpp"
#include "domain/sale.hpp"
#include "http/routes.hpp"
#include "http/store_actor.hpp"
#include "http/store_work.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

Result create(const Request& req, Services& services) {
  auto change = store_change(req, services, Need::member);
  if (!change) return std::unexpected(change.error());
  auto sale = domain::record_sale(services.db, change->actor, change->body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  return Reply::json(transaction_json(sale->transaction), sale->repeated ? 200 : 201);
}

Json correction_json(const db::SaleCorrection& k) {
  return {{"id", k.id},
          {"corrected_at", k.corrected_at},
          {"corrected_by", domain::or_null(k.corrected_by)},
          {"corrected_by_name", domain::or_null(k.corrected_by_name)},
          {"before", Json::parse(k.before, nullptr, false)},
          {"after", Json::parse(k.after, nullptr, false)}};
}

// A sale as its detail shows it: with its correction history, oldest first, and `revision`,
// the number of corrections, which a correction may send back to say what it was based on.
std::expected<Json, std::string> detail_json(db::Connection& c, const db::Transaction& t) {
  auto history = db::list_sale_corrections(c, t.organization_id, t.id);
  if (!history) return std::unexpected(history.error());
  Json corrections = Json::array();
  for (const auto& k : *history) corrections.push_back(correction_json(k));
  Json json = transaction_json(t);
  json["revision"] = corrections.size();
  json["corrections"] = std::move(corrections);
  return json;
}

Result read(const Request& req, Services& services) {
  return store_work(req, services, Need::admin, db::Access::read,
                    [&](db::Connection& c, const domain::Actor& actor) -> Result {
                      auto sale = domain::load_sale(c, actor.organization_id, path_id(req));
                      if (!sale) return std::unexpected(failure_reply(sale.error()));
                      auto json = detail_json(c, *sale);
                      if (!json) return std::unexpected(HttpError::internal(json.error()));
                      return Reply::json(*json);
                    });
}

// A change an admin makes to a stored sale: a correction or a void.
using SaleChange = domain::Outcome<db::Transaction> (*)(db::Database&, const domain::Actor&,
                                                        std::int64_t, const Json&);

template <SaleChange apply>
Result change_sale(const Request& req, Services& services) {
  auto change = store_change(req, services, Need::admin);
  if (!change) return std::unexpected(change.error());
  auto sale = apply(services.db, change->actor, path_id(req), change->body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  auto json = db::transact(services.db, db::Access::read,
                           [&](db::Connection& c) { return detail_json(c, *sale); });
  if (!json) return std::unexpected(HttpError::internal(json.error()));
  return Reply::json(*json);
}

}  // namespace

Json transaction_json(const db::Transaction& t) {
  Json items = Json::array();
  std::int64_t count = 0;
  for (const auto& item : t.items) {
    count += item.quantity;
    items.push_back({{"id", item.id},
                     {"product_id", item.product_id},
                     {"product_variation_id", domain::or_null(item.product_variation_id)},
                     {"quantity", item.quantity},
                     {"price", canonical_number(item.price)},
                     {"transaction_id", t.id},
                     {"product_name", item.product_name},
                     {"variation_name", domain::or_null(item.variation_name)},
                     {"variation_description", domain::or_null(item.variation_description)}});
  }
  return {{"id", t.id},
          {"total_amount", canonical_number(t.total_amount)},
          {"profit", domain::number_or_null(t.profit)},
          {"discount", domain::or_null(t.discount)},
          {"payment_method", domain::or_null(t.payment_method)},
          {"created_at", t.created_at},
          {"voided_at", domain::or_null(t.voided_at)},
          {"void_reason", domain::or_null(t.void_reason)},
          {"idempotency_key", domain::or_null(t.idempotency_key)},
          {"item_count", count},
          {"items", std::move(items)}};
}

void register_transaction_routes(Router& router, Services& services) {
  router.rest(Method::post, "/transactions", bound(services, create));
  router.rest(Method::get, R"(/transactions/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/transactions/(\d{1,18}))",
              bound(services, change_sale<domain::correct_sale>));
  router.rest(Method::post, R"(/transactions/(\d{1,18})/void)",
              bound(services, change_sale<domain::void_sale>));
}

}  // namespace tavelo::http
