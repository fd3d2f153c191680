/*
 * Serves four paged list endpoints through one shared handler, driven by the table in
 * register_list_routes that pairs a path with a resource, a needed role and a loader. The handler
 * checks the caller, reads the paging and filter parameters, then opens one read transaction in
 * which db::list_ids picks the ids of the page and the loader turns them into JSON rows. Failures
 * inside the transaction travel as plain strings and become an internal error once it has ended.
 */
#include "http/list_routes.hpp"

#include "db/page_queries.hpp"
#include "domain/record_answers.hpp"
#include "http/discounts_routes.hpp"
#include "http/page_query.hpp"
#include "http/routes.hpp"
#include "http/store_actor.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using db::Resource;

// The listed rows as JSON, in the order of `ids`.
using RowsLoader = std::expected<Json, std::string> (*)(const Request&, const Services&,
                                                        db::Connection&, const std::string&,
                                                        const std::vector<std::int64_t>&);

// The one loader that uses the request and services: product_json needs the uploads base built
// from them. The others leave both unnamed but keep them in the signature, because it must match
// RowsLoader.
std::expected<Json, std::string> load_products(const Request& req, const Services& services,
                                               db::Connection& c, const std::string& store_id,
                                               const std::vector<std::int64_t>& ids) {
  auto found = db::find_products(c, store_id, ids);
  if (!found) return std::unexpected(found.error());
  // Starting from an explicit array makes an empty page answer [], where a default-constructed
  // Json would answer null.
  Json rows = Json::array();
  for (const auto& product : *found)
    rows.push_back(domain::product_json(product, uploads_base(req, services)));
  return rows;
}

std::expected<Json, std::string> load_discounts(const Request&, const Services&, db::Connection& c,
                                                const std::string& store_id,
                                                const std::vector<std::int64_t>& ids) {
  auto found = db::find_discounts(c, store_id, ids);
  if (!found) return std::unexpected(found.error());
  Json rows = Json::array();
  for (const auto& discount : *found) rows.push_back(discount_json(discount));
  return rows;
}

std::expected<Json, std::string> load_transactions(const Request&, const Services&,
                                                   db::Connection& c, const std::string& store_id,
                                                   const std::vector<std::int64_t>& ids) {
  auto found = db::find_transactions(c, store_id, ids);
  if (!found) return std::unexpected(found.error());
  Json rows = Json::array();
  for (const auto& sale : *found) rows.push_back(domain::transaction_json(sale));
  return rows;
}

std::expected<Json, std::string> load_expenses(const Request&, const Services&, db::Connection& c,
                                               const std::string& store_id,
                                               const std::vector<std::int64_t>& ids) {
  auto found = db::find_expenses(c, store_id, ids);
  if (!found) return std::unexpected(found.error());
  Json rows = Json::array();
  for (const auto& expense : *found) rows.push_back(domain::expense_json(expense));
  return rows;
}

Result list(const Request& req, Services& services, Resource resource, Need need, RowsLoader load) {
  auto actor = store_actor(req, services, need);
  if (!actor) return std::unexpected(actor.error());
  // The filter is built on the organization id of the checked actor, and the loader below receives
  // the same id, so both steps work on the store for which access was granted.
  auto query = read_list_query(req.raw.params, actor->organization_id);
  if (!query) return std::unexpected(query.error());
  auto rows = db::transact(
      services.db, db::Access::read, [&](db::Connection& c) -> std::expected<Json, std::string> {
        auto ids = db::list_ids(c, resource, query->filter, query->offset, query->limit);
        // A failed id query ends here, before the loader runs, and its text reaches the caller
        // through `rows`.
        if (!ids) return std::unexpected(ids.error());
        return load(req, services, c, actor->organization_id, *ids);
      });
  if (!rows) return std::unexpected(HttpError::internal(rows.error()));
  return Reply::json(std::move(*rows));
}

}  // namespace

void register_list_routes(Router& router, Services& services) {
  const std::tuple<const char*, Resource, Need, RowsLoader> lists[] = {
      {"/products", Resource::products, Need::member, load_products},
      {"/discounts", Resource::discounts, Need::member, load_discounts},
      {"/transactions", Resource::transactions, Need::admin, load_transactions},
      {"/expenses", Resource::expenses, Need::member, load_expenses},
  };
  for (const auto& [path, resource, need, load] : lists) {
    // Resource, need and loader are copied into the handler because the bindings refer to the
    // local table, which is gone once this function returns. `services` is held by reference and
    // must outlive the router.
    router.rest(Method::get, path, [&services, resource, need, load](const Request& req) {
      return list(req, services, resource, need, load);
    });
  }
}

}  // namespace tavelo::http
