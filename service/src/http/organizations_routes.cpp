// Stores: list, create, read, update, delete, logo upload.

#include <utility>

#include "db/store_turn.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"
#include "http/organization_path.hpp"
#include "http/routes.hpp"
#include "http/uploads.hpp"
#include "http/wire.hpp"
#include "tokens.hpp"

namespace tavelo::http {
namespace {

constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxSlug = 60;
constexpr std::size_t kMaxMetadataBytes = 64 * 1024;

// `metadata` is kept as the client sends it: a JSON text (or any text) or an object.
struct MetadataInput {
  // Empty when the client sent null, which clears the stored metadata.
  std::optional<std::string> text;
  bool is_object = false;
};

// Keeps three cases apart: an empty optional means the member is absent, an input without text
// means null, and an input with text is a new value. update depends on the difference, since
// absent keeps the stored metadata and null clears it.
std::expected<std::optional<MetadataInput>, HttpError> read_metadata(const Json& body) {
  auto it = body.find("metadata");
  if (it == body.end()) return std::optional<MetadataInput>{};
  MetadataInput input;
  if (it->is_string()) {
    input.text = it->get<std::string>();
  } else if (it->is_object()) {
    input.text = it->dump();
    // The text alone cannot tell the two forms apart: the string "{}" and the object {} both give
    // the text {}. This flag records which one was sent.
    input.is_object = true;
  } else if (!it->is_null()) {
    return std::unexpected(HttpError::bad_request("Metadata harus berupa teks atau objek JSON."));
  }
  // Measured in bytes on the text to be stored, which for an object is its serialized form and not
  // the client's own spacing.
  if (input.text && input.text->size() > kMaxMetadataBytes) {
    return std::unexpected(HttpError{413, "Metadata terlalu besar (maksimal 64 KB).", {}});
  }
  return std::optional<MetadataInput>{input};
}

bool valid_slug(const std::string& slug) {
  if (slug.empty() || slug.size() > kMaxSlug) return false;
  for (char ch : slug) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')) return false;
  }
  return true;
}

// Each run of other characters becomes a single hyphen, with none at the start or end: "Toko Kopi
// & Teh" gives "toko-kopi-teh". Bytes of non-ASCII letters count as other characters, so "Café"
// gives "caf".
std::string slug_from_name(const std::string& name) {
  std::string slug;
  for (char ch : name) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    bool keep = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    if (keep) {
      slug.push_back(ch);
    } else if (!slug.empty() && slug.back() != '-') {
      slug.push_back('-');
    }
    // Leaves room for the suffix choose_slug may add: 40 characters, a hyphen and 6 more make 47,
    // within kMaxSlug.
    if (slug.size() >= 40) break;
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // A name without ASCII letters or digits leaves nothing, and a slug must not be empty.
  return slug.empty() ? "toko" : slug;
}

// A slug no other store has: the one asked for (409 when taken), else one made from the name.
std::expected<std::string, HttpError> choose_slug(db::Connection& c,
                                                  const std::optional<std::string>& asked,
                                                  const std::string& name,
                                                  const std::string& except_id) {
  if (asked) {
    // update passes the store's own id as except_id, so a store that sends its present slug again
    // is not refused because of itself.
    auto taken = db::slug_taken(c, *asked, except_id);
    if (!taken) return std::unexpected(HttpError::internal(taken.error()));
    if (*taken) return std::unexpected(HttpError{409, "Slug toko sudah dipakai toko lain.", {}});
    return *asked;
  }
  auto base = slug_from_name(name);
  auto candidate = base;
  // Tries the plain base first, then up to 19 variants with a random suffix, such as
  // "toko-kopi-3fa85f". Each suffix is added to the base and not to the last candidate, so the
  // length does not grow.
  for (int attempt = 0; attempt < 20; ++attempt) {
    auto taken = db::slug_taken(c, candidate, except_id);
    if (!taken) return std::unexpected(HttpError::internal(taken.error()));
    if (!*taken) return candidate;
    candidate = base + "-" + new_uuid().substr(0, 6);
  }
  return std::unexpected(HttpError::internal("no free slug for " + base));
}

// An empty optional means that no slug was given, which is no error: create then makes one from
// the name and update keeps the stored one.
std::expected<std::optional<std::string>, HttpError> read_slug(const Json& body) {
  auto slug = optional_text(body, "slug", "Slug", kMaxSlug);
  if (!slug) return std::unexpected(slug.error());
  if (*slug && !valid_slug(**slug)) {
    return std::unexpected(
        HttpError::bad_request("Slug hanya boleh berisi huruf kecil, angka, dan tanda hubung."));
  }
  return *slug;
}

Result list(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto offset = query_integer(req, "offset", 0, 0, 1'000'000'000);
  if (!offset) return std::unexpected(offset.error());
  auto limit = query_integer(req, "limit", 100, 1, 100);
  if (!limit) return std::unexpected(limit.error());
  auto search = trimmed(req.query("search").value_or(""));
  // Counts characters, not bytes, so accented letters do not shorten the allowed search.
  if (utf8_length(search) > 200) {
    return std::unexpected(HttpError::bad_request("Kata pencarian terlalu panjang."));
  }
  auto page = db::transact(
      services.db, db::Access::read,
      [&](db::Connection& c) -> std::expected<db::OrganizationPage, HttpError> {
        auto found = db::list_organizations_of(c, caller->user.id, search, *offset, *limit);
        if (!found) return std::unexpected(HttpError::internal(found.error()));
        return *found;
      });
  if (!page) return std::unexpected(page.error());
  // Built after the transaction has ended, from the rows copied out of it. Starting from an
  // explicit array makes an empty page answer [] and not null.
  Json rows = Json::array();
  for (const auto& org : page->rows) rows.push_back(organization_json(req, services, org));
  auto reply = Reply::json(std::move(rows));
  // The body is a bare array, so the total travels in a header; it comes from the page and can
  // exceed the number of rows sent.
  reply.headers.emplace_back("X-Total-Count", std::to_string(page->total));
  return reply;
}

Result create(const Request& req, Services& services) {
  auto caller = require_user(req, services);
  if (!caller) return std::unexpected(caller.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto name = required_text(*body, "name", "Nama toko", kMaxName);
  if (!name) return std::unexpected(name.error());
  auto slug = read_slug(*body);
  if (!slug) return std::unexpected(slug.error());
  auto metadata = read_metadata(*body);
  if (!metadata) return std::unexpected(metadata.error());
  return db::transact(services.db, db::Access::write, [&](db::Connection& c) -> Result {
    db::Organization fields;
    fields.name = trimmed(*name);
    // Chosen in the transaction that inserts the store: a slug looked up in an earlier one could
    // be taken by another store before the insert. It is made from the trimmed name.
    auto chosen = choose_slug(c, *slug, fields.name, "");
    if (!chosen) return std::unexpected(chosen.error());
    fields.slug = *chosen;
    if (*metadata) {
      fields.metadata = (*metadata)->text;
      fields.metadata_is_object = (*metadata)->is_object;
    }
    auto org = db::insert_organization(c, fields, caller->user.id);
    if (!org) return std::unexpected(HttpError::internal(org.error()));
    return Reply::json(organization_json(req, services, *org), 201);
  });
}

// Reads the store inside an open transaction; 404 when it is gone.
std::expected<db::Organization, HttpError> load(db::Connection& c, const std::string& id) {
  // Callers check access before they open their transaction, so the store can disappear in
  // between. The outer result tells a storage failure, the inner optional a missing row.
  auto org = db::find_organization(c, id);
  if (!org) return std::unexpected(HttpError::internal(org.error()));
  if (!*org) return std::unexpected(HttpError::not_found("Toko tidak ditemukan."));
  return **org;
}

Result read(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::member);
  if (!access) return std::unexpected(access.error());
  return db::transact(services.db, db::Access::read, [&](db::Connection& c) -> Result {
    auto org = load(c, access->organization_id);
    if (!org) return std::unexpected(org.error());
    return Reply::json(organization_json(req, services, *org));
  });
}

Result update(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  std::optional<std::string> name;
  // A missing name keeps the stored one, but a name that is present must pass the same check as in
  // create.
  if (body->contains("name")) {
    auto given = required_text(*body, "name", "Nama toko", kMaxName);
    if (!given) return std::unexpected(given.error());
    name = trimmed(*given);
  }
  auto slug = read_slug(*body);
  if (!slug) return std::unexpected(slug.error());
  auto metadata = read_metadata(*body);
  if (!metadata) return std::unexpected(metadata.error());
  return db::transact_in_store(services.db, access->organization_id, db::Access::write,
                               [&](db::Connection& c) -> Result {
                                 // The whole row is written back below, so it is read inside this
                                 // write transaction; otherwise fields the client did not send
                                 // could be overwritten with older values.
                                 auto org = load(c, access->organization_id);
                                 if (!org) return std::unexpected(org.error());
                                 if (name) org->name = *name;
                                 // Only a slug that was sent changes the slug. Renaming a store
                                 // leaves it alone, so addresses that use it keep working.
                                 if (*slug) {
                                   auto chosen = choose_slug(c, *slug, org->name, org->id);
                                   if (!chosen) return std::unexpected(chosen.error());
                                   org->slug = *chosen;
                                 }
                                 // True also when the client sent null; text is then empty and
                                 // clears the stored metadata.
                                 if (*metadata) {
                                   org->metadata = (*metadata)->text;
                                   org->metadata_is_object = (*metadata)->is_object;
                                 }
                                 if (auto saved = db::update_organization(c, *org); !saved) {
                                   return std::unexpected(HttpError::internal(saved.error()));
                                 }
                                 return Reply::json(organization_json(req, services, *org));
                               });
}

Result remove(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  return remove_with_image(services, access->organization_id,
                           [&](db::Connection& c) -> RemovedImage {
                             // Loaded before the deletion because the row is the only place that
                             // names the logo, which is handed to remove_with_image as the image
                             // to remove.
                             auto org = load(c, access->organization_id);
                             if (!org) return std::unexpected(org.error());
                             if (auto done = db::delete_organization(c, org->id); !done) {
                               return std::unexpected(HttpError::internal(done.error()));
                             }
                             return org->logo;
                           });
}

Result upload_logo(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  return swap_uploaded_image(
      req, services, access->organization_id,
      [&](db::Connection& c, const std::string& image) -> std::expected<ImageSwap, HttpError> {
        auto org = load(c, access->organization_id);
        if (!org) return std::unexpected(org.error());
        // Puts the new image into the row and keeps the former one, which ImageSwap reports back
        // as the image that was replaced.
        auto replaced = std::exchange(org->logo, image);
        if (auto done = db::update_organization(c, *org); !done) {
          return std::unexpected(HttpError::internal(done.error()));
        }
        auto body = organization_json(req, services, *org);
        body["url"] = body["logo"];
        return ImageSwap{Reply::json(std::move(body)), std::move(replaced)};
      });
}

}  // namespace

void register_organization_routes(Router& router, Services& services) {
  router.rest(Method::get, "/organizations", bound(services, list));
  router.rest(Method::post, "/organizations", bound(services, create));
  // The pattern is itself one capture group, the one the handlers read with path_param(1). A group
  // added in front of it would shift that number.
  const std::string one = "/organizations/" + std::string(kOrganizationIdPattern);
  router.rest(Method::get, one, bound(services, read));
  // PATCH, because update changes only the members that are present in the body.
  router.rest(Method::patch, one, bound(services, update));
  router.rest(Method::del, one, bound(services, remove));
  router.rest(Method::post, one + "/logo/upload-url", bound(services, upload_logo));
}

}  // namespace tavelo::http
