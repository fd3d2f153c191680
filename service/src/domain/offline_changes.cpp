/*
 * Turns a queued request body into a validated change, runs it through the functions of its
 * resource and keeps the result under the change's key, so a repeat is answered without running
 * again. read_offline_change has to come first, since apply_offline_change does not check the
 * fields again. The latter looks the key up, replays a kept result or refuses a reused key, and
 * otherwise loads and compares the row, makes the change and records it. A refusal returns before
 * anything is recorded, so the same key can be sent again later.
 */
#include "domain/offline_changes.hpp"

#include "db/offline_mutations_store.hpp"
#include "domain/idempotency.hpp"
#include "domain/numbers.hpp"
#include "domain/offline_conflicts.hpp"

namespace tavelo::domain {
namespace {

// Counted in bytes, not characters: 200 ASCII letters pass, while 101 two-byte letters make 202
// and are refused.
constexpr std::size_t kMaxKeyBytes = 200;
constexpr const char* kInvalidChange = "Perubahan offline tidak valid.";

// Refuses a PATCH or DELETE whose `before` no longer matches; nullopt when the row is gone.
std::expected<std::optional<Json>, ChangeRefusal> check_current(db::Connection& c,
                                                                const OfflineResource& ops,
                                                                const Actor& actor,
                                                                const OfflineChange& change) {
  auto current = ops.load(c, actor.organization_id, change.id);
  if (!current) {
    // Only not_found means the row is gone. Other failures must stop here, or a storage error
    // would let a DELETE report success.
    if (current.error().kind != Failure::Kind::not_found) {
      return std::unexpected(current.error());
    }
    return std::optional<Json>{};
  }
  if (auto conflict = conflict_with(change.resource, change.id, change.before, *current)) {
    return std::unexpected(ChangeConflict{*conflict, std::move(*current)});
  }
  return std::optional<Json>{std::move(*current)};
}

// Picks the operation by method. A POST has no stored row to compare, so it skips check_current;
// whatever is neither POST nor PATCH ends in remove, so the method must have been validated
// before.
std::expected<AppliedChange, ChangeRefusal> apply(db::Connection& c, const OfflineResource& ops,
                                                  const Actor& actor, const OfflineChange& change) {
  if (change.method == "POST") {
    auto created = ops.create(c, actor, change.body);
    if (!created) return std::unexpected(created.error());
    return AppliedChange{std::move(*created), std::nullopt};
  }
  auto current = check_current(c, ops, actor, change);
  if (!current) return std::unexpected(current.error());
  if (!*current) {
    // A row deleted meanwhile: the deletion's aim already holds; a change cannot apply.
    if (change.method == "DELETE") return AppliedChange{nullptr, std::nullopt};
    return std::unexpected(ChangeConflict{deleted_meanwhile(change.resource, change.id), nullptr});
  }
  if (change.method == "PATCH") {
    auto changed = ops.change(c, actor, change.id, change.body);
    if (!changed) return std::unexpected(changed.error());
    return AppliedChange{std::move(*changed), std::nullopt};
  }
  auto removed = ops.remove(c, actor, change.id);
  if (!removed) return std::unexpected(removed.error());
  return AppliedChange{nullptr, std::move(*removed)};
}

// Builds the text same_change compares. A POST names no row, so nullopt is passed instead of the
// default id 0. `before` is left out, so a repeat that differs only there still counts as the same
// change.
std::string change_request(const OfflineChange& change) {
  return change_fingerprint(
      change.resource, change.method,
      change.method == "POST" ? std::nullopt : std::optional<std::int64_t>{change.id}, change.body);
}

// A key names one change: sent again it must be the same resource, method, row and body.
// Changes kept before their requests were stored can only be told apart by resource and method.
bool same_change(const db::AppliedMutation& earlier, const OfflineChange& change,
                 const std::string& request) {
  if (earlier.request) return *earlier.request == request;
  return earlier.resource == change.resource && earlier.method == change.method;
}

}  // namespace

Outcome<OfflineChange> read_offline_change(const Json& body, const std::string& store_id) {
  const auto invalid = Failure::invalid(kInvalidChange);
  OfflineChange change;
  // On a body that is not an object find gives end(), so this check also refuses arrays and plain
  // values before the value() calls below, which would throw on them.
  auto key = body.find("key");
  if (key == body.end() || !key->is_string() || key->get<std::string>().empty() ||
      key->get<std::string>().size() > kMaxKeyBytes) {
    return std::unexpected(invalid);
  }
  change.key = key->get<std::string>();
  // A missing or null organization_id is accepted; one that is present must be text equal to
  // store_id, or the change would land in a store it was not made for.
  if (auto org = body.find("organization_id"); org != body.end() && !org->is_null()) {
    if (!org->is_string() || org->get<std::string>() != store_id) {
      return std::unexpected(Failure::invalid("Perubahan ini milik toko lain."));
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
  // 7 and 7.0 pass as an id; 0, -1 and 7.5 are refused. A POST keeps id 0 even when the body
  // carries one.
  if (change.method != "POST") {
    auto id = whole_number(body.value("id", Json(nullptr)));
    if (!id || *id <= 0) return std::unexpected(invalid);
    change.id = *id;
  }
  change.body = body.value("body", Json(nullptr));
  // An absent and a null body both become {}, so they give the same fingerprint. `before` may stay
  // null, which conflict_with takes as nothing to compare.
  if (change.body.is_null()) change.body = Json::object();
  change.before = body.value("before", Json(nullptr));
  if (!change.body.is_object() || !(change.before.is_null() || change.before.is_object())) {
    return std::unexpected(invalid);
  }
  return change;
}

std::expected<AppliedChange, ChangeRefusal> apply_offline_change(db::Connection& c,
                                                                 const OfflineResource& ops,
                                                                 const Actor& actor,
                                                                 const OfflineChange& change) {
  auto fingerprint = change_request(change);
  auto earlier = db::find_applied_mutation(c, actor.organization_id, change.key);
  if (!earlier) return std::unexpected(Failure::internal(earlier.error()));
  // The key is looked up before the row is loaded: once a PATCH has been applied the row no longer
  // matches its `before`, so a repeat would be refused as a conflict with itself.
  if (*earlier) {
    if (!same_change(**earlier, change, fingerprint)) {
      return std::unexpected(
          Failure::conflict("Kunci perubahan sudah dipakai untuk perubahan lain."));
    }
    // The stored text is the dump() written below, so the "null" of a deletion parses back to
    // null. The photo is not part of it, so a replay names none.
    return AppliedChange{Json::parse((*earlier)->result), std::nullopt};
  }
  auto applied = apply(c, ops, actor, change);
  if (!applied) return std::unexpected(std::move(applied.error()));
  // The id of a created row is known only from its result, with 0 if the result has none. PATCH
  // and DELETE take the id sent, which also covers the null result of a deletion.
  std::optional<std::int64_t> row_id;
  if (applied->result.is_object()) row_id = applied->result.value("id", std::int64_t{0});
  if (change.method != "POST") row_id = change.id;
  // Recorded on the same connection as the change. When this fails the change has already been
  // made, so the caller must roll back: committing would leave it without a key, and a repeat
  // would run it a second time.
  auto recorded = db::record_applied_mutation(
      c, {actor.organization_id, change.key, change.resource, change.method, row_id,
          applied->result.dump(), actor.user_id, fingerprint});
  if (!recorded) return std::unexpected(Failure::internal(recorded.error()));
  return applied;
}

}  // namespace tavelo::domain
