/*
 * Applies one change that a device recorded offline to a product, discount or expense and answers
 * the resulting row. apply_change reads the change, ops_for supplies the operations for its
 * resource, and domain::apply_offline_change runs them inside one write transaction of the store.
 * The domain functions return typed rows, which as_json turns into JSON so that the three
 * resources look alike. A conflict ends the transaction as an error, while its details reach the
 * reply through a variable outside it.
 */
#include "http/offline_mutations_routes.hpp"

#include <variant>

#include "db/store_turn.hpp"
#include "domain/discounts.hpp"
#include "domain/expenses.hpp"
#include "domain/offline_changes.hpp"
#include "domain/products.hpp"
#include "domain/record_answers.hpp"
#include "http/discounts_routes.hpp"
#include "http/store_actor.hpp"
#include "http/store_work.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using domain::Failure;
using domain::Outcome;

// A failure passes through unchanged, so to_json runs only on a row that exists.
template <typename T, typename ToJson>
Outcome<Json> as_json(Outcome<T> row, ToJson to_json) {
  if (!row) return std::unexpected(row.error());
  return to_json(*row);
}

// The operations are given by position: load, create, change, remove. Those for products refer to
// req and services, so the result must not outlive the request.
domain::OfflineResource ops_for(const Request& req, const Services& services,
                                const std::string& resource) {
  if (resource == "products") {
    // Photo addresses depend on the uploads base of the request, so this converter needs the
    // request. The copies made by [=] below still hold these references.
    auto to_json = [&req, &services](const db::Product& p) {
      return domain::product_json(p, uploads_base(req, services));
    };
    return {
        [=](auto& c, const auto& org, auto id) {
          return as_json(domain::load_product(c, org, id), to_json);
        },
        [=](auto& c, const auto& actor, const auto& body) {
          return as_json(domain::create_product(c, actor, body), to_json);
        },
        [=](auto& c, const auto& actor, auto id, const auto& body) {
          return as_json(domain::change_product(c, actor, id, body), to_json);
        },
        [](auto& c, const auto& actor, auto id) { return domain::remove_product(c, actor, id); }};
  }
  if (resource == "discounts") {
    auto to_json = [](const db::Discount& d) { return discount_json(d); };
    return {[=](auto& c, const auto& org, auto id) {
              return as_json(domain::load_discount(c, org, id), to_json);
            },
            [=](auto& c, const auto& actor, const auto& body) {
              return as_json(domain::create_discount(c, actor, body), to_json);
            },
            [=](auto& c, const auto& actor, auto id, const auto& body) {
              return as_json(domain::change_discount(c, actor, id, body), to_json);
            },
            [](auto& c, const auto& actor, auto id) -> Outcome<std::optional<std::string>> {
              // A discount has no photo to report, so success becomes an empty optional, the place
              // where a product's removal can name an image to delete.
              auto removed = domain::remove_discount(c, actor, id);
              if (!removed) return std::unexpected(removed.error());
              return std::nullopt;
            }};
  }
  // Reached for every resource name but the two above, so a new kind needs its own branch before
  // this line.
  auto to_json = [](const db::Expense& e) { return domain::expense_json(e); };
  return {[=](auto& c, const auto& org, auto id) {
            return as_json(domain::load_expense(c, org, id), to_json);
          },
          [=](auto& c, const auto& actor, const auto& body) {
            return as_json(domain::create_expense(c, actor, body), to_json);
          },
          [=](auto& c, const auto& actor, auto id, const auto& body) {
            return as_json(domain::change_expense(c, actor, id, body), to_json);
          },
          [](auto& c, const auto& actor, auto id) -> Outcome<std::optional<std::string>> {
            auto removed = domain::remove_expense(c, actor, id);
            if (!removed) return std::unexpected(removed.error());
            return std::nullopt;
          }};
}

Result apply_change(const Request& req, Services& services) {
  auto request = store_change(req, services, Need::member);
  if (!request) return std::unexpected(request.error());
  const auto& actor = request->actor;
  auto change = domain::read_offline_change(request->body, actor.organization_id);
  if (!change) return std::unexpected(failure_reply(change.error()));
  auto ops = ops_for(req, services, change->resource);
  // Declared outside the transaction because HttpError has no place for the current row, which the
  // 409 reply must include.
  std::optional<domain::ChangeConflict> conflict;
  auto answer = db::transact_in_store(
      services.db, actor.organization_id, db::Access::write,
      [&](db::Connection& c) -> std::expected<Json, HttpError> {
        auto applied = domain::apply_offline_change(c, ops, actor, *change);
        if (!applied) {
          // The error is either a domain failure, answered like any other, or a conflict; std::get
          // below relies on there being no third case.
          if (auto* failure = std::get_if<Failure>(&applied.error())) {
            return std::unexpected(failure_reply(*failure));
          }
          // Moved out first, because the next line takes its text from the saved conflict.
          conflict = std::get<domain::ChangeConflict>(std::move(applied.error()));
          return std::unexpected(HttpError{409, conflict->text, {}});
        }
        // The image is removed in the same transaction as the row change, so a failure here
        // refuses the whole change.
        if (applied->photo_to_remove) {
          if (auto removed = remove_uploaded_image(c, *applied->photo_to_remove); !removed) {
            return std::unexpected(removed.error());
          }
        }
        return std::move(applied->result);
      });
  // Must come before the general error return, which would send the same 409 without the current
  // row that the device needs to settle the conflict.
  if (!answer && conflict) {
    return Reply::json(
        {{"error", conflict->text}, {"conflict", {{"current", std::move(conflict->current)}}}},
        409);
  }
  if (!answer) return std::unexpected(answer.error());
  return Reply::json({{"result", std::move(*answer)}});
}

}  // namespace

void register_offline_mutation_routes(Router& router, Services& services) {
  router.rest(Method::post, "/offline/mutations",
              [&services](const Request& req) { return apply_change(req, services); });
}

}  // namespace tavelo::http
