/*
 * Serves single expenses through thin handlers between HTTP and the domain functions. member_work
 * and member_change supply the connection and the acting member, the domain call does the work,
 * and failure_reply turns its error into the HTTP one.
 */
#include "http/expenses_routes.hpp"

#include "domain/expenses.hpp"
#include "domain/numbers.hpp"
#include "domain/record_answers.hpp"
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
                       // The organization is taken from the actor, so the client chooses only the
                       // record id.
                       auto expense = domain::load_expense(c, actor.organization_id, path_id(req));
                       if (!expense) return std::unexpected(failure_reply(expense.error()));
                       return Reply::json(domain::expense_json(*expense));
                     });
}

Result create(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto expense = domain::create_expense(c, actor, body);
        if (!expense) return std::unexpected(failure_reply(expense.error()));
        // Only creation sets a status, 201; the other successful answers keep the default of
        // Reply::json.
        return Reply::json(domain::expense_json(*expense), 201);
      });
}

Result update(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](db::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        // The body is handed on whole, and the record that comes back is what the client sees.
        auto expense = domain::change_expense(c, actor, path_id(req), body);
        if (!expense) return std::unexpected(failure_reply(expense.error()));
        return Reply::json(domain::expense_json(*expense));
      });
}

Result remove(const Request& req, Services& services) {
  // Write access is named here because member_work serves reads as well.
  return member_work(req, services, db::Access::write,
                     [&](db::Connection& c, const domain::Actor& actor) -> Result {
                       auto removed = domain::remove_expense(c, actor, path_id(req));
                       if (!removed) return std::unexpected(failure_reply(removed.error()));
                       // No record is left to show, so the answer is just a flag.
                       return Reply::json({{"success", true}});
                     });
}

}  // namespace

void register_expense_routes(Router& router, Services& services) {
  router.rest(Method::post, "/expenses", bound(services, create));
  // The limit of 18 digits keeps the id within a signed 64-bit integer.
  router.rest(Method::get, R"(/expenses/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/expenses/(\d{1,18}))", bound(services, update));
  router.rest(Method::del, R"(/expenses/(\d{1,18}))", bound(services, remove));
}

}  // namespace tavelo::http
