// Members of a store: list (any member), add by e-mail, change role and remove (admins).
// A store always keeps at least one admin.

#include "db/store_turn.hpp"
#include "http/access.hpp"
#include "http/json_input.hpp"
#include "http/organization_path.hpp"
#include "http/routes.hpp"
#include "http/wire.hpp"

namespace tavelo::http {
namespace {

const HttpError kLastAdmin{409, "Toko harus memiliki minimal satu admin.", {}};

// Gives nullopt when the role is missing or null and leaves the meaning to the caller: add falls
// back to "user", change_role refuses.
std::expected<std::optional<std::string>, HttpError> read_role(const Json& body) {
  auto role = optional_text(body, "role", "Peran", 10);
  if (!role) return std::unexpected(role.error());
  if (*role && **role != "admin" && **role != "user") {
    return std::unexpected(HttpError::bad_request("Peran harus admin atau user."));
  }
  return *role;
}

// Finds a member by store id and member id together and turns an empty answer into 404. The
// writing handlers call it inside their own transaction, so the member they check is read by the
// same transaction that changes it.
std::expected<db::Member, HttpError> load_member(db::Connection& c,
                                                 const std::string& organization_id,
                                                 const std::string& member_id) {
  auto member = db::find_member(c, organization_id, member_id);
  if (!member) return std::unexpected(HttpError::internal(member.error()));
  if (!*member) return std::unexpected(HttpError::not_found("Anggota toko tidak ditemukan."));
  return **member;
}

// 409 when `member` is the store's only admin.
std::expected<void, HttpError> keep_an_admin(db::Connection& c, const db::Member& member) {
  // Removing or demoting a plain user cannot lower the number of admins, so no count is needed.
  if (member.role != "admin") return {};
  auto admins = db::count_admins(c, member.organization_id);
  if (!admins) return std::unexpected(HttpError::internal(admins.error()));
  // The count includes `member`, who is an admin here: with 2 admins one may go and 1 remains,
  // while with 1 the request is refused.
  if (*admins <= 1) return std::unexpected(kLastAdmin);
  return {};
}

// Only reads, so it uses plain db::transact, while the handlers that change members go through
// db::transact_in_store with the store's id.
Result list(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::member);
  if (!access) return std::unexpected(access.error());
  return db::transact(services.db, db::Access::read, [&](db::Connection& c) -> Result {
    auto members = db::list_members(c, access->organization_id);
    if (!members) return std::unexpected(HttpError::internal(members.error()));
    Json rows = Json::array();
    for (const auto& member : *members) rows.push_back(member_json(member));
    return Reply::json(std::move(rows));
  });
}

// Adds an existing account to the store. All input is checked before the transaction opens; inside
// it, the account lookup, the membership check and the insert run on one connection.
Result add(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto email_text = required_text(*body, "email", "Email anggota", 320);
  if (!email_text) return std::unexpected(email_text.error());
  // The lookup below uses the normalized address, not the text as typed; an address that cannot be
  // normalized is a 400.
  auto email = normalized_email(*email_text);
  if (!email) return std::unexpected(HttpError::bad_request("Alamat email tidak valid."));
  auto role = read_role(*body);
  if (!role) return std::unexpected(role.error());
  return db::transact_in_store(
      services.db, access->organization_id, db::Access::write, [&](db::Connection& c) -> Result {
        auto user = db::find_user_by_email(c, *email);
        if (!user) return std::unexpected(HttpError::internal(user.error()));
        // No account is created or invited here: the person must already have one, otherwise the
        // answer is 404.
        if (!*user) {
          return std::unexpected(HttpError::not_found(
              "Akun dengan email ini belum terdaftar. Minta pemiliknya masuk ke Tavelo terlebih "
              "dahulu."));
        }
        auto existing = db::role_in(c, access->organization_id, (*user)->id);
        if (!existing) return std::unexpected(HttpError::internal(existing.error()));
        // Someone who is already a member gets a 409 and keeps the present role, even if the
        // request names another one.
        if (*existing) {
          return std::unexpected(HttpError{409, "Pengguna sudah menjadi anggota toko ini.", {}});
        }
        auto member =
            db::insert_member(c, access->organization_id, (*user)->id, role->value_or("user"));
        if (!member) return std::unexpected(HttpError::internal(member.error()));
        return Reply::json(member_json(*member), 201);
      });
}

// Sets a member's role. Nothing here or in remove compares the member with the caller, so admins
// may demote or remove themselves as long as another admin is left.
Result change_role(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  auto body = json_object_body(req);
  if (!body) return std::unexpected(body.error());
  auto role = read_role(*body);
  if (!role) return std::unexpected(role.error());
  // read_role accepts a missing role, but a role change without one has nothing to do, so it is
  // refused here.
  if (!*role) return std::unexpected(HttpError::bad_request("Peran wajib diisi."));
  return db::transact_in_store(
      services.db, access->organization_id, db::Access::write, [&](db::Connection& c) -> Result {
        auto member = load_member(c, access->organization_id, req.path_param(2));
        if (!member) return std::unexpected(member.error());
        // Only a change to "user" can cost the store an admin, so a promotion skips the count. The
        // check must come before the write, because afterwards the member would no longer be
        // counted.
        if (**role == "user") {
          if (auto kept = keep_an_admin(c, *member); !kept) return std::unexpected(kept.error());
        }
        if (auto done = db::set_member_role(c, member->id, **role); !done) {
          return std::unexpected(HttpError::internal(done.error()));
        }
        // The loaded copy is brought up to date by hand so that the reply shows the new role
        // without a second read.
        member->role = **role;
        return Reply::json(member_json(*member));
      });
}

Result remove(const Request& req, Services& services) {
  auto access = require_store(req, services, req.path_param(1), Need::admin);
  if (!access) return std::unexpected(access.error());
  return db::transact_in_store(
      services.db, access->organization_id, db::Access::write, [&](db::Connection& c) -> Result {
        auto member = load_member(c, access->organization_id, req.path_param(2));
        if (!member) return std::unexpected(member.error());
        // Checked before the deletion and in the same transaction, while the member still counts
        // among the admins.
        if (auto kept = keep_an_admin(c, *member); !kept) return std::unexpected(kept.error());
        if (auto done = db::delete_member(c, member->id); !done) {
          return std::unexpected(HttpError::internal(done.error()));
        }
        return Reply::json({{"success", true}});
      });
}

}  // namespace

void register_member_routes(Router& router, Services& services) {
  // The handlers read the store id as path_param(1) and the member id as path_param(2), so
  // kOrganizationIdPattern has to supply exactly one capture group. Another group in front of the
  // member id would shift the numbering.
  const std::string members = "/organizations/" + std::string(kOrganizationIdPattern) + "/members";
  router.rest(Method::get, members, bound(services, list));
  router.rest(Method::post, members, bound(services, add));
  router.rest(Method::patch, members + "/([0-9a-f-]{36})", bound(services, change_role));
  router.rest(Method::del, members + "/([0-9a-f-]{36})", bound(services, remove));
}

}  // namespace tavelo::http
