#include "http/offline_mutations_routes.hpp"

#include <functional>
#include <variant>

#include "domain/discounts.hpp"
#include "domain/expenses.hpp"
#include "domain/idempotency.hpp"
#include "domain/numbers.hpp"
#include "domain/offline_conflicts.hpp"
#include "domain/products.hpp"
#include "http/discounts_routes.hpp"
#include "http/expenses_routes.hpp"
#include "http/products_routes.hpp"
#include "http/store_work.hpp"
#include "http/uploads.hpp"
#include "store/offline_mutations_store.hpp"
#include "store/store_turn.hpp"

namespace tavelo::http {
namespace {

using domain::Actor;
using domain::Failure;
using domain::Outcome;

constexpr std::size_t kMaxKeyBytes = 200;
constexpr const char* kInvalidChange = "Perubahan offline tidak valid.";

struct Change {
  std::string key;
  std::string resource;
  std::string method;
  std::int64_t id = 0;  // PATCH and DELETE
  Json body;
  Json before;
};

// What a change of one resource does, through the same domain rules as the REST endpoints.
struct ResourceOps {
  std::function<Outcome<Json>(store::Connection&, const std::string&, std::int64_t)> load;
  std::function<Outcome<Json>(store::Connection&, const Actor&, const Json&)> create;
  std::function<Outcome<Json>(store::Connection&, const Actor&, std::int64_t, const Json&)> change;
  // Returns an uploaded file to remove once the deletion is committed.
  std::function<Outcome<std::optional<std::string>>(store::Connection&, const Actor&, std::int64_t)>
      remove;
};

template <typename T, typename ToJson>
Outcome<Json> as_json(Outcome<T> row, ToJson to_json) {
  if (!row) return std::unexpected(row.error());
  return to_json(*row);
}

ResourceOps ops_for(const Request& req, const Services& services, const std::string& resource) {
  if (resource == "products") {
    auto to_json = [&req, &services](const store::Product& p) {
      return product_json(req, services, p);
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
    auto to_json = [](const store::Discount& d) { return discount_json(d); };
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
              auto removed = domain::remove_discount(c, actor, id);
              if (!removed) return std::unexpected(removed.error());
              return std::nullopt;
            }};
  }
  auto to_json = [](const store::Expense& e) { return expense_json(e); };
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

std::expected<Change, HttpError> read_change(const Json& body, const std::string& store_id) {
  const auto invalid = HttpError::bad_request(kInvalidChange);
  Change change;
  auto key = body.find("key");
  if (key == body.end() || !key->is_string() || key->get<std::string>().empty() ||
      key->get<std::string>().size() > kMaxKeyBytes) {
    return std::unexpected(invalid);
  }
  change.key = key->get<std::string>();
  if (auto org = body.find("organization_id"); org != body.end() && !org->is_null()) {
    if (!org->is_string() || org->get<std::string>() != store_id) {
      return std::unexpected(HttpError::bad_request("Perubahan ini milik toko lain."));
    }
  }
  auto resource = body.value("resource", Json(nullptr));
  if (resource != "products" && resource != "discounts" && resource != "expenses") {
    return std::unexpected(invalid);
  }
  change.resource = resource.get<std::string>();
  auto method = body.value("method", Json(nullptr));
  if (method != "POST" && method != "PATCH" && method != "DELETE") {
    return std::unexpected(invalid);
  }
  change.method = method.get<std::string>();
  if (change.method != "POST") {
    auto id = domain::whole_number(body.value("id", Json(nullptr)));
    if (!id || *id <= 0) return std::unexpected(invalid);
    change.id = *id;
  }
  change.body = body.value("body", Json(nullptr));
  if (change.body.is_null()) change.body = Json::object();
  change.before = body.value("before", Json(nullptr));
  if (!change.body.is_object() || !(change.before.is_null() || change.before.is_object())) {
    return std::unexpected(invalid);
  }
  return change;
}

struct Applied {
  Json result;
  std::optional<std::string> photo_to_remove;
};

// A refusal because the row changed or went away since the device saw it. `current` is the
// row the service holds (null when deleted), sent along so the device can drop the change or
// redo it over that row without a download, which its queue would block.
struct Conflict {
  std::string text;
  Json current;
};

using Refusal = std::variant<HttpError, Conflict>;

// Refuses a PATCH or DELETE whose `before` no longer matches; nullopt when the row is gone.
std::expected<std::optional<Json>, Refusal> check_current(store::Connection& c,
                                                          const ResourceOps& ops,
                                                          const Actor& actor,
                                                          const Change& change) {
  auto current = ops.load(c, actor.organization_id, change.id);
  if (!current) {
    if (current.error().kind != Failure::Kind::not_found) {
      return std::unexpected(failure_reply(current.error()));
    }
    return std::optional<Json>{};
  }
  if (auto conflict = domain::conflict_with(change.resource, change.id, change.before, *current)) {
    return std::unexpected(Conflict{*conflict, std::move(*current)});
  }
  return std::optional<Json>{std::move(*current)};
}

std::expected<Applied, Refusal> apply(store::Connection& c, const ResourceOps& ops,
                                      const Actor& actor, const Change& change) {
  if (change.method == "POST") {
    auto created = ops.create(c, actor, change.body);
    if (!created) return std::unexpected(failure_reply(created.error()));
    return Applied{std::move(*created), std::nullopt};
  }
  auto current = check_current(c, ops, actor, change);
  if (!current) return std::unexpected(current.error());
  if (!*current) {
    // A row deleted meanwhile: the deletion's aim already holds; a change cannot apply.
    if (change.method == "DELETE") return Applied{nullptr, std::nullopt};
    return std::unexpected(
        Conflict{domain::deleted_meanwhile(change.resource, change.id), nullptr});
  }
  if (change.method == "PATCH") {
    auto changed = ops.change(c, actor, change.id, change.body);
    if (!changed) return std::unexpected(failure_reply(changed.error()));
    return Applied{std::move(*changed), std::nullopt};
  }
  auto removed = ops.remove(c, actor, change.id);
  if (!removed) return std::unexpected(failure_reply(removed.error()));
  return Applied{nullptr, std::move(*removed)};
}

std::string change_request(const Change& change) {
  return domain::change_fingerprint(
      change.resource, change.method,
      change.method == "POST" ? std::nullopt : std::optional<std::int64_t>{change.id}, change.body);
}

// A key names one change: sent again it must be the same resource, method, row and body.
// Changes kept before their requests were stored can only be told apart by resource and method.
bool same_change(const store::AppliedMutation& earlier, const Change& change,
                 const std::string& request) {
  if (earlier.request) return *earlier.request == request;
  return earlier.resource == change.resource && earlier.method == change.method;
}

Result apply_change(const Request& req, Services& services) {
  auto request = store_change(req, services, Need::member);
  if (!request) return std::unexpected(request.error());
  const auto& actor = request->actor;
  auto change = read_change(request->body, actor.organization_id);
  if (!change) return std::unexpected(change.error());
  auto ops = ops_for(req, services, change->resource);
  auto fingerprint = change_request(*change);
  std::optional<Conflict> conflict;
  auto answer = store::transact_in_store(
      services.db, actor.organization_id, store::Access::write,
      [&](store::Connection& c) -> std::expected<Json, HttpError> {
        auto earlier = store::find_applied_mutation(c, actor.organization_id, change->key);
        if (!earlier) return std::unexpected(HttpError::internal(earlier.error()));
        if (*earlier) {
          if (!same_change(**earlier, *change, fingerprint)) {
            return std::unexpected(
                HttpError{409, "Kunci perubahan sudah dipakai untuk perubahan lain.", {}});
          }
          return Json::parse((*earlier)->result);
        }
        auto applied = apply(c, ops, actor, *change);
        if (!applied) {
          if (auto* refused = std::get_if<HttpError>(&applied.error())) {
            return std::unexpected(std::move(*refused));
          }
          conflict = std::get<Conflict>(std::move(applied.error()));
          return std::unexpected(HttpError{409, conflict->text, {}});
        }
        std::optional<std::int64_t> row_id;
        if (applied->result.is_object()) row_id = applied->result.value("id", std::int64_t{0});
        if (change->method != "POST") row_id = change->id;
        auto recorded = store::record_applied_mutation(
            c, {actor.organization_id, change->key, change->resource, change->method, row_id,
                applied->result.dump(), actor.user_id, fingerprint});
        if (!recorded) return std::unexpected(HttpError::internal(recorded.error()));
        if (applied->photo_to_remove) {
          if (auto removed = remove_uploaded_image(c, *applied->photo_to_remove); !removed) {
            return std::unexpected(removed.error());
          }
        }
        return std::move(applied->result);
      });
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
