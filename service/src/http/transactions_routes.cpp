/*
 * Records sales, shows one with its correction history, and lets an admin correct or void one.
 * Each handler checks access before it uses the path id or the body, then leaves the sale itself
 * to the domain functions and turns their failures into HTTP errors. Reading and changing both end
 * in detail_json, so they answer in the same shape, while creating returns the plain transaction.
 */
#include "http/transactions_routes.hpp"

#include "db/sale_corrections_store.hpp"
#include "domain/correction.hpp"
#include "domain/numbers.hpp"
#include "domain/record_answers.hpp"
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
  // A sale the domain reports as repeated answers 200 instead of 201, so the client can tell that
  // this request did not create it.
  return Reply::json(domain::transaction_json(sale->transaction), sale->repeated ? 200 : 201);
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
  // Made an array explicitly, so a sale without corrections shows [] and not null.
  Json corrections = Json::array();
  for (const auto& k : *history) corrections.push_back(correction_json(k));
  Json json = domain::transaction_json(t);
  // Must be read before the next line moves the array away. Three corrections give revision 3,
  // none gives 0.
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

// Taking the operation as a template argument makes each instance a plain function with the same
// signature as create and read, so `bound` accepts it like them.
template <SaleChange apply>
Result change_sale(const Request& req, Services& services) {
  auto change = store_change(req, services, Need::admin);
  if (!change) return std::unexpected(change.error());
  auto sale = apply(services.db, change->actor, path_id(req), change->body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  // Read only after apply has returned, so the history and `revision` include whatever the change
  // added to them.
  auto json = db::transact(services.db, db::Access::read,
                           [&](db::Connection& c) { return detail_json(c, *sale); });
  if (!json) return std::unexpected(HttpError::internal(json.error()));
  return Reply::json(*json);
}

}  // namespace

void register_transaction_routes(Router& router, Services& services) {
  router.rest(Method::post, "/transactions", bound(services, create));
  // Eighteen digits fit in a 64-bit integer, whose largest value has nineteen, so path_id cannot
  // overflow on an id matched here.
  router.rest(Method::get, R"(/transactions/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/transactions/(\d{1,18}))",
              bound(services, change_sale<domain::correct_sale>));
  router.rest(Method::post, R"(/transactions/(\d{1,18})/void)",
              bound(services, change_sale<domain::void_sale>));
}

}  // namespace tavelo::http
