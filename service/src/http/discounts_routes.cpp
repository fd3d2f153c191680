/*
 * Connects the discount endpoints to domain and store calls. Handlers run their work in a callback
 * that member_work or member_change supplies with a connection and the acting member, and the
 * organization comes from that actor. Errors leave the callback as unexpected values, which become
 * the HTTP error.
 */
#include "http/discounts_routes.hpp"

#include "domain/discounts.hpp"
#include "domain/numbers.hpp"
#include "domain/record_json.hpp"
#include "http/json_input.hpp"
#include "http/routes.hpp"
#include "http/store_actor.hpp"
#include "http/store_work.hpp"

namespace tavelo::http {
namespace {

Result read(const Request& req, Services& services) {
  return member_work(req, services, db::Access::read,
                     [&](db::Connection& c, const domain::Actor& actor) -> Result {
                       auto discount =
                           domain::load_discount(c, actor.organization_id, path_id(req));
                       // A missing discount and a failed query both arrive here as one error,
                       // which failure_reply translates.
                       if (!discount) return std::unexpected(failure_reply(discount.error()));
                       return Reply::json(discount_json(*discount));
                     });
}

Result read_by_code(const Request& req, Services& services) {
  return member_work(
      req, services, db::Access::read,
      [&](db::Connection& c, const domain::Actor& actor) -> Result {
        auto discount = db::find_discount_by_code(c, actor.organization_id, req.path_param(1));
        // This lookup calls the store directly, so two layers are unwrapped: the outer error is a
        // database failure, and an empty inner value means that no discount has the code.
        if (!discount) return std::unexpected(HttpError::internal(discount.error()));
        if (!*discount) {
          return std::unexpected(HttpError::not_found("Kode diskon tidak ditemukan."));
        }
        return Reply::json(discount_json(**discount));
      });
}

Result create(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto discount = domain::create_discount(c, actor, body);
        if (!discount) return std::unexpected(failure_reply(discount.error()));
        // The answer is built from the record that create_discount returned, not from the body as
        // sent.
        return Reply::json(discount_json(*discount), 201);
      });
}

Result update(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        // The path id picks the record; an id inside the body is not read here.
        auto discount = domain::change_discount(c, actor, path_id(req), body);
        if (!discount) return std::unexpected(failure_reply(discount.error()));
        return Reply::json(discount_json(*discount));
      });
}

Result remove(const Request& req, Services& services) {
  // A delete has no body to parse, so this uses member_work and has to ask for write access
  // itself.
  return member_work(req, services, db::Access::write,
                     [&](db::Connection& c, const domain::Actor& actor) -> Result {
                       auto removed = domain::remove_discount(c, actor, path_id(req));
                       if (!removed) return std::unexpected(failure_reply(removed.error()));
                       return Reply::json({{"success", true}});
                     });
}

}  // namespace

// Each key is present in every answer: a discount without a product still has product_id, with the
// value or_null gives it.
Json discount_json(const db::Discount& d) {
  return {{"id", d.id},
          {"name", d.name},
          {"code", d.code},
          {"type", d.type},
          {"percentage", domain::canonical_number(d.percentage)},
          {"product_id", domain::or_null(d.product_id)},
          {"created_at", d.created_at},
          {"updated_at", d.updated_at}};
}

void register_discount_routes(Router& router, Services& services) {
  router.rest(Method::post, "/discounts", bound(services, create));
  router.rest(Method::get, R"(/discounts/code/(.{1,200}))", bound(services, read_by_code));
  // At most 18 digits are accepted, so the largest id, 999999999999999999, still fits a signed
  // 64-bit integer. The digits must follow "/discounts/" directly, which keeps this pattern apart
  // from the code route.
  router.rest(Method::get, R"(/discounts/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/discounts/(\d{1,18}))", bound(services, update));
  router.rest(Method::del, R"(/discounts/(\d{1,18}))", bound(services, remove));
}

}  // namespace tavelo::http
