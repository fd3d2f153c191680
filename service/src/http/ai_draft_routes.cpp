/*
 * Prices a draft for review and, once the user confirms it, stores it as a sale, product or
 * expense. Both routes begin with read_draft_request, which settles the session, the store and the
 * draft. For a sale, the receipt returned by the preview must come back with the commit, where it
 * is compared with a fresh quote before anything is written. The commit also needs an idempotency
 * key: repeating it answers the first result with 200 instead of 201. Sales are looked up by that
 * key among the transactions, products and expenses among the applied changes.
 */
#include "http/ai_draft_routes.hpp"

#include <cmath>

#include "ai/draft_records.hpp"
#include "ai/draft_values.hpp"
#include "db/offline_mutations_store.hpp"
#include "db/store_turn.hpp"
#include "domain/expenses.hpp"
#include "domain/idempotency.hpp"
#include "domain/numbers.hpp"
#include "domain/products.hpp"
#include "domain/record_answers.hpp"
#include "domain/sale.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"
#include "http/store_actor.hpp"
#include "http/uploads.hpp"

namespace tavelo::http {
namespace {

using domain::canonical_number;

// Measured in bytes before the prefix is added, so the key kept for a product or expense can reach
// 209 bytes.
constexpr std::size_t kMaxKey = 200;
constexpr const char* kChanged = "Harga atau stok berubah. Hitung ulang dan tinjau transaksi lagi.";
// Draft keys share the store's table of applied changes with the device's offline queue.
constexpr const char* kKeyPrefix = "ai-draft:";

// What both routes work from. The key stays optional because a preview needs none, and the receipt
// stays raw JSON until receipt_holds judges it.
struct DraftRequest {
  domain::Actor actor;
  Json draft;  // normalised and complete
  std::optional<std::string> key;
  bool confirmed = false;
  Json receipt;
};

std::expected<DraftRequest, HttpError> read_draft_request(const Request& req, Services& services) {
  // The caller is checked before the body is read, so a stranger learns nothing from it.
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  // The null default makes an absent member and an explicit null behave alike, here and for the
  // members read below.
  auto organization = body->value("organization_id", Json(nullptr));
  if (!organization.is_string() || organization.get<std::string>().empty()) {
    return std::unexpected(HttpError::bad_request("Toko wajib dipilih."));
  }
  auto header = req.raw.get_header_value("X-Tavelo-Organization");
  // The header may be left out, but when sent it must name the same store as the body. This
  // catches a draft belonging to one store while the client has another active.
  if (!header.empty() && header != organization.get<std::string>()) {
    return std::unexpected(HttpError::bad_request("Draf ini milik toko lain."));
  }
  auto access = require_store(req, services, organization.get<std::string>(), Need::admin);
  if (!access) return std::unexpected(access.error());

  DraftRequest out;
  out.actor = {access->organization_id, access->caller.user.id};
  auto draft = ai::normalise_draft(body->value("draft", Json(nullptr)));
  if (!draft) return std::unexpected(HttpError::bad_request("Draf tidak valid."));
  if (!ai::draft_complete(*draft)) {
    return std::unexpected(HttpError::bad_request("Draf belum lengkap."));
  }
  out.draft = std::move(*draft);
  auto key = body->value("idempotency_key", Json(nullptr));
  if (!key.is_null()) {
    if (!key.is_string() || key.get<std::string>().empty() ||
        key.get<std::string>().size() > kMaxKey) {
      return std::unexpected(HttpError::bad_request("ID penyimpanan tidak valid."));
    }
    out.key = key.get<std::string>();
  }
  // Only the JSON value true counts as consent; 1 or "true" leaves this false.
  out.confirmed = body->value("confirmed", Json(nullptr)) == true;
  out.receipt = body->value("receipt", Json(nullptr));
  return out;
}

// The item order matters: the client sends this receipt back, and receipt_holds compares it
// position by position.
Json receipt_json(const domain::PricedSale& sale) {
  Json items = Json::array();
  for (const auto& item : sale.items) {
    items.push_back({{"product_id", item.product_id},
                     {"product_variation_id",
                      item.product_variation_id ? Json(*item.product_variation_id) : Json(nullptr)},
                     {"product_name", item.product_name},
                     {"quantity", item.quantity},
                     {"price", canonical_number(item.price)}});
  }
  return {{"total_amount", canonical_number(sale.total_amount)}, {"items", std::move(items)}};
}

// Allows for rounding below half a hundredth: 10.004 matches a price of 10, 10.01 does not.
// Anything but a number fails.
bool same_amount(const Json& given, double priced) {
  return given.is_number() && std::abs(given.get<double>() - priced) < 0.005;
}

// Whether the receipt the user checked still holds: the same total and the same price per item.
bool receipt_holds(const Json& receipt, const domain::PricedSale& sale) {
  // An absent receipt is null at this point and so does not hold, which makes a first commit
  // without one end in a conflict.
  if (!receipt.is_object() ||
      !same_amount(receipt.value("total_amount", Json()), sale.total_amount))
    return false;
  auto items = receipt.value("items", Json());
  if (!items.is_array() || items.size() != sale.items.size()) return false;
  // Prices are matched by index, not by product id, so the same items in another order fail when
  // their prices differ.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].is_object() || !same_amount(items[i].value("price", Json()), sale.items[i].price))
      return false;
  }
  return true;
}

Result preview(const Request& req, Services& services) {
  auto draft = read_draft_request(req, services);
  if (!draft) return std::unexpected(draft.error());
  // Only sales have a receipt to check; other drafts get null without touching the database.
  if (draft->draft["kind"] != "sale") return Reply::json({{"receipt", nullptr}});
  // No key is passed, because a quote stores nothing that a repeat would have to find.
  auto body = ai::sale_body(draft->draft["values"], std::nullopt);
  auto priced = db::transact(services.db, db::Access::read, [&](db::Connection& c) {
    return domain::quote_sale(c, draft->actor.organization_id, body);
  });
  if (!priced) return std::unexpected(failure_reply(priced.error()));
  return Reply::json({{"receipt", receipt_json(*priced)}});
}

Result commit_sale(Services& services, const DraftRequest& draft) {
  auto body = ai::sale_body(draft.draft["values"], draft.key);
  // A first commit must match the total the user approved; a repeat answers the stored sale.
  auto checked = db::transact(
      services.db, db::Access::read, [&](db::Connection& c) -> std::expected<void, HttpError> {
        // Dereferences the key, so callers must have made sure it is set, as commit does.
        auto earlier = db::find_transaction_by_key(c, draft.actor.organization_id, *draft.key);
        if (!earlier) return std::unexpected(HttpError::internal(earlier.error()));
        // A stored sale skips the price check. Otherwise a retry after a lost answer could get
        // 409, just because prices or stock changed since the sale was recorded.
        if (*earlier) return {};
        auto priced = domain::quote_sale(c, draft.actor.organization_id, body);
        if (!priced) return std::unexpected(failure_reply(priced.error()));
        if (!receipt_holds(draft.receipt, *priced))
          return std::unexpected(HttpError{409, kChanged, {}});
        return {};
      });
  if (!checked) return std::unexpected(checked.error());
  auto sale = domain::record_sale(services.db, draft.actor, body);
  if (!sale) return std::unexpected(failure_reply(sale.error()));
  // Whether this was a repeat is taken from record_sale itself, not from the lookup above.
  return Reply::json({{"id", sale->transaction.id}, {"kind", "sale"}}, sale->repeated ? 200 : 201);
}

// Carries the outcome out of the transaction, so that the status can be chosen after it has ended.
struct Created {
  std::int64_t id = 0;
  bool repeated = false;
};

// Products and expenses: the key is kept with the created row, so a repeat answers that row.
Result commit_record(const Request& req, Services& services, const DraftRequest& draft) {
  // Sales have been handled by commit before this point, so whatever is not a product is treated
  // as an expense.
  bool product = draft.draft["kind"] == "product";
  const auto& values = draft.draft["values"];
  auto body = product ? ai::product_body(values) : ai::expense_body(values);
  std::string resource = product ? "products" : "expenses";
  // Computed from the resource, method and body, and kept beside the key to tell a true repeat
  // from the same key sent with other values.
  auto fingerprint = domain::change_fingerprint(resource, "POST", std::nullopt, body);
  auto key = kKeyPrefix + *draft.key;
  const auto& actor = draft.actor;
  // Lookup, creation and keeping the key share one transaction. Split apart, a failure in between
  // could leave a row without its key, and the retry would create a second one.
  auto created = db::transact_in_store(
      services.db, actor.organization_id, db::Access::write,
      [&](db::Connection& c) -> std::expected<Created, HttpError> {
        auto earlier = db::find_applied_mutation(c, actor.organization_id, key);
        if (!earlier) return std::unexpected(HttpError::internal(earlier.error()));
        if (*earlier) {
          // A key counts as a repeat only if the request matches and a row id was kept; otherwise
          // it is a conflict and nothing is created.
          if ((*earlier)->request != fingerprint || !(*earlier)->row_id) {
            return std::unexpected(
                HttpError{409, "ID penyimpanan sudah dipakai untuk draf lain.", {}});
          }
          return Created{*(*earlier)->row_id, true};
        }
        Json row;
        // A refusal in either branch returns before the key is recorded, so the user can correct
        // the draft and send it again under the same key.
        if (product) {
          auto made = domain::create_product(c, actor, body);
          if (!made) return std::unexpected(failure_reply(made.error()));
          row = domain::product_json(*made, uploads_base(req, services));
        } else {
          auto made = domain::create_expense(c, actor, body);
          if (!made) return std::unexpected(failure_reply(made.error()));
          row = domain::expense_json(*made);
        }
        // The id is read back from the JSON shape, which gives both kinds of record one path from
        // here on. The whole row is kept with the key, though the reply holds only id and kind.
        auto id = row["id"].get<std::int64_t>();
        auto kept = db::record_applied_mutation(c, {actor.organization_id, key, resource, "POST",
                                                    id, row.dump(), actor.user_id, fingerprint});
        if (!kept) return std::unexpected(HttpError::internal(kept.error()));
        return Created{id, false};
      });
  if (!created) return std::unexpected(created.error());
  return Reply::json({{"id", created->id}, {"kind", draft.draft["kind"]}},
                     created->repeated ? 200 : 201);
}

Result commit(const Request& req, Services& services) {
  auto draft = read_draft_request(req, services);
  if (!draft) return std::unexpected(draft.error());
  // Consent and key are checked here and not in read_draft_request, since a preview is valid
  // without them.
  if (!draft->confirmed) {
    return std::unexpected(
        HttpError::bad_request("Centang persetujuan sebelum menyimpan draf ke toko."));
  }
  // Both commit functions dereference the key without testing it, so this check has to come before
  // them.
  if (!draft->key) return std::unexpected(HttpError::bad_request("ID penyimpanan wajib diisi."));
  if (draft->draft["kind"] == "sale") return commit_sale(services, *draft);
  return commit_record(req, services, *draft);
}

}  // namespace

void register_ai_draft_routes(Router& router, Services& services) {
  // Both routes accept the same body. The preview does not use the key, but a malformed one is
  // still refused.
  router.rest(Method::post, "/ai-chat/draft-preview",
              [&services](const Request& req) { return preview(req, services); });
  router.rest(Method::post, "/ai-chat/draft-commit",
              [&services](const Request& req) { return commit(req, services); });
}

}  // namespace tavelo::http
