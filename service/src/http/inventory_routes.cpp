/*
 * Adjusts stock and lists a product's stock movements. The adjustment runs inside member_change,
 * while the listing resolves its member and checks its parameters itself before it opens a read
 * transaction. Both load the product through the actor's organization.
 */
#include "http/inventory_routes.hpp"

#include "db/stock_movements_store.hpp"
#include "domain/numbers.hpp"
#include "domain/products.hpp"
#include "domain/record_answers.hpp"
#include "domain/record_json.hpp"
#include "domain/stock.hpp"
#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "http/store_actor.hpp"
#include "http/store_work.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

// The delta is derived and not stored: stock going from 10 to 7 gives -3.
Json movement_json(const db::StockMovement& m) {
  return {{"id", m.id},
          {"product_id", m.product_id},
          {"product_variation_id", domain::or_null(m.product_variation_id)},
          {"kind", m.kind},
          {"stock_before", m.stock_before},
          {"stock_after", m.stock_after},
          {"delta", m.stock_after - m.stock_before},
          {"reason", m.reason},
          {"transaction_id", domain::or_null(m.transaction_id)},
          {"created_by", domain::or_null(m.created_by)},
          {"created_by_name", domain::or_null(m.created_by_name)},
          {"created_at", m.created_at}};
}

Result adjust(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        // The stock is changed first and the product loaded afterwards on the same connection, so
        // the answer shows it as adjusted.
        if (auto done = domain::adjust_stock(c, actor, body); !done) {
          return std::unexpected(failure_reply(done.error()));
        }
        // A stored adjustment has a whole-number product_id.
        auto id = domain::whole_number(body["product_id"]).value_or(0);
        auto product = domain::load_product(c, actor.organization_id, id);
        if (!product) return std::unexpected(failure_reply(product.error()));
        return Reply::json(
            {{"success", true},
             {"product", domain::product_json(*product, uploads_base(req, services))}});
      });
}

Result movements(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  // The fallback 0 lies outside the accepted range, so a result of 0 can only mean that the
  // parameter was absent or empty. An explicit "product_id=0" already fails the range check.
  auto product_id = query_integer(req, "product_id", 0, 1, INT64_MAX);
  if (!product_id) return std::unexpected(product_id.error());
  if (*product_id == 0) return std::unexpected(HttpError::bad_request("Produk wajib dipilih."));
  // An absent limit gives 50, and 201 is refused, not lowered to 200.
  auto limit = query_integer(req, "limit", 50, 1, 200);
  if (!limit) return std::unexpected(limit.error());
  return db::transact(services.db, db::Access::read, [&](db::Connection& c) -> Result {
    // The product's fields are not used; loading it makes an unknown id an error, where the list
    // alone could look like a product without movements.
    auto product = domain::load_product(c, actor->organization_id, *product_id);
    if (!product) return std::unexpected(failure_reply(product.error()));
    auto rows = db::list_stock_movements(c, actor->organization_id, *product_id, *limit);
    if (!rows) return std::unexpected(HttpError::internal(rows.error()));
    // Starting from an array makes an empty history come out as [] and not as null.
    Json out = Json::array();
    for (const auto& m : *rows) out.push_back(movement_json(m));
    return Reply::json(std::move(out));
  });
}

}  // namespace

void register_inventory_routes(Router& router, Services& services) {
  router.rest(Method::post, "/inventory/adjustments", bound(services, adjust));
  router.rest(Method::get, "/inventory/movements", bound(services, movements));
}

}  // namespace tavelo::http
