#pragma once

// A change a device recorded offline (a product, discount or expense created, changed or
// deleted), applied once per change key: sent again it answers what it answered the first
// time, and a PATCH or DELETE whose `before` values no longer match the stored row is refused.

#include <cstdint>
#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "db/database.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

using Json = nlohmann::json;

struct OfflineChange {
  std::string key;
  std::string resource;  // "products", "discounts" or "expenses"
  std::string method;    // "POST", "PATCH" or "DELETE"
  std::int64_t id = 0;   // PATCH and DELETE
  Json body;
  Json before;
};

// The change a request body names, for the store `store_id`.
Outcome<OfflineChange> read_offline_change(const Json& body, const std::string& store_id);

// What a change of one resource does, through the same domain rules as the REST endpoints, with
// rows as the client reads them.
struct OfflineResource {
  std::function<Outcome<Json>(db::Connection&, const std::string&, std::int64_t)> load;
  std::function<Outcome<Json>(db::Connection&, const Actor&, const Json&)> create;
  std::function<Outcome<Json>(db::Connection&, const Actor&, std::int64_t, const Json&)> change;
  // Returns an uploaded file to remove once the deletion is committed.
  std::function<Outcome<std::optional<std::string>>(db::Connection&, const Actor&, std::int64_t)>
      remove;
};

// A refusal because the row changed or went away since the device saw it. `current` is the
// row the service holds (null when deleted), sent along so the device can drop the change or
// redo it over that row without a download, which its queue would block.
struct ChangeConflict {
  std::string text;
  Json current;
};

using ChangeRefusal = std::variant<Failure, ChangeConflict>;

struct AppliedChange {
  Json result;  // the row, null for a deletion
  std::optional<std::string> photo_to_remove;
};

// Applies `change` in the caller's write transaction and records it under its key; a key sent
// again answers the recorded result when it names the same change, and is refused otherwise.
std::expected<AppliedChange, ChangeRefusal> apply_offline_change(db::Connection& c,
                                                                 const OfflineResource& ops,
                                                                 const Actor& actor,
                                                                 const OfflineChange& change);

}  // namespace tavelo::domain
