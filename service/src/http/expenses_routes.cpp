#include "http/expenses_routes.hpp"

#include "domain/expenses.hpp"
#include "domain/numbers.hpp"
#include "http/json_input.hpp"
#include "http/page_query.hpp"
#include "http/products_routes.hpp"
#include "http/routes.hpp"
#include "http/store_work.hpp"
#include "store/page_queries.hpp"

namespace tavelo::http {
namespace {

Json optional_text_json(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Result list(const Request& req, Services& services) {
  auto actor = store_actor(req, services, Need::member);
  if (!actor) return std::unexpected(actor.error());
  auto query = read_list_query(req, actor->organization_id);
  if (!query) return std::unexpected(query.error());
  return store::transact(services.db, store::Access::read, [&](store::Connection& c) -> Result {
    auto ids =
        store::list_ids(c, store::Resource::expenses, query->filter, query->offset, query->limit);
    if (!ids) return std::unexpected(HttpError::internal(ids.error()));
    auto expenses = store::find_expenses(c, actor->organization_id, *ids);
    if (!expenses) return std::unexpected(HttpError::internal(expenses.error()));
    Json rows = Json::array();
    for (const auto& expense : *expenses) rows.push_back(expense_json(expense));
    return Reply::json(std::move(rows));
  });
}

Result read(const Request& req, Services& services) {
  return member_work(req, services, store::Access::read,
                     [&](store::Connection& c, const domain::Actor& actor) -> Result {
                       auto expense = domain::load_expense(c, actor.organization_id, path_id(req));
                       if (!expense) return std::unexpected(failure_reply(expense.error()));
                       return Reply::json(expense_json(*expense));
                     });
}

Result create(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](store::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto expense = domain::create_expense(c, actor, body);
        if (!expense) return std::unexpected(failure_reply(expense.error()));
        return Reply::json(expense_json(*expense), 201);
      });
}

Result update(const Request& req, Services& services) {
  return member_change(
      req, services,
      [&](store::Connection& c, const domain::Actor& actor, const Json& body) -> Result {
        auto expense = domain::change_expense(c, actor, path_id(req), body);
        if (!expense) return std::unexpected(failure_reply(expense.error()));
        return Reply::json(expense_json(*expense));
      });
}

Result remove(const Request& req, Services& services) {
  return member_work(req, services, store::Access::write,
                     [&](store::Connection& c, const domain::Actor& actor) -> Result {
                       auto removed = domain::remove_expense(c, actor, path_id(req));
                       if (!removed) return std::unexpected(failure_reply(removed.error()));
                       return Reply::json({{"success", true}});
                     });
}

}  // namespace

Json expense_json(const store::Expense& e) {
  return {{"id", e.id},
          {"amount", domain::canonical_number(e.amount)},
          {"description", optional_text_json(e.description)},
          {"date", e.date},
          {"category", optional_text_json(e.category)},
          {"payment_method", optional_text_json(e.payment_method)},
          {"created_at", e.created_at},
          {"updated_at", e.updated_at}};
}

void register_expense_routes(Router& router, Services& services) {
  router.rest(Method::get, "/expenses", bound(services, list));
  router.rest(Method::post, "/expenses", bound(services, create));
  router.rest(Method::get, R"(/expenses/(\d{1,18}))", bound(services, read));
  router.rest(Method::patch, R"(/expenses/(\d{1,18}))", bound(services, update));
  router.rest(Method::del, R"(/expenses/(\d{1,18}))", bound(services, remove));
}

}  // namespace tavelo::http
