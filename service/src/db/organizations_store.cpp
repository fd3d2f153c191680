/*
 * Stores organizations and their members, each member carrying a role and the user's details.
 * Creating an organization also makes its creator an admin, and deleting one clears its dependent
 * rows in a fixed order. Both take several statements, so they rely on the caller's transaction to
 * undo the earlier ones when a later one fails. Rules such as a free slug or a remaining admin are
 * not enforced here: slug_taken and count_admins supply the facts for callers to decide on.
 */
#include "db/organizations_store.hpp"

#include "clock.hpp"
#include "tokens.hpp"

namespace tavelo::db {
namespace {

// The columns are qualified with "o", so a query using this list must give organizations that
// alias.
constexpr const char* kOrgColumns =
    "o.id, o.name, o.slug, o.logo, o.metadata, o.metadata_is_object, o.created_at";
// Members and users both have created_at, so the user's times get names of their own; without them
// member_from could not tell the two apart by column name.
constexpr const char* kMemberSelect =
    "SELECT m.id, m.organization_id, m.user_id, m.role, m.created_at, u.email, u.name, u.image, "
    "u.email_verified, u.created_at AS user_created_at, u.updated_at AS user_updated_at "
    "FROM members m JOIN users u ON u.id = m.user_id ";

// Truth values are kept as integers, and anything but 0 reads as true. The metadata is passed on
// as text, with the flag beside it.
Organization organization_from(const Row& r) {
  return Organization{r.text("id"),
                      r.text("name"),
                      r.text("slug"),
                      r.optional_text("logo"),
                      r.optional_text("metadata"),
                      r.integer("metadata_is_object") != 0,
                      r.text("created_at")};
}

// Builds the nested User from the same joined row, taking its id from the member's user_id.
Member member_from(const Row& r) {
  return Member{
      r.text("id"),
      r.text("organization_id"),
      r.text("user_id"),
      r.text("role"),
      r.text("created_at"),
      User{r.text("user_id"), r.text("email"), r.text("name"), r.optional_text("image"),
           r.integer("email_verified") != 0, r.text("user_created_at"), r.text("user_updated_at")}};
}

// LIKE pattern matching `text` literally anywhere.
std::string contains_pattern(const std::string& text) {
  // Escapes LIKE's two wildcards and the escape character itself, then allows any text on both
  // sides. For example, 50%_a becomes %50\%\_a%, which finds that exact text and not 50xya.
  std::string out = "%";
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  out.push_back('%');
  return out;
}

}  // namespace

Stored<OrganizationPage> list_organizations_of(Connection& c, const std::string& user_id,
                                               const std::string& search, std::int64_t offset,
                                               std::int64_t limit) {
  // Shared by the count and the page query, so the total is taken over the same rows that the page
  // is cut from.
  std::string where =
      " FROM organizations o JOIN members m ON m.organization_id = o.id "
      "WHERE m.user_id = ?";
  Params params{user_id};
  // An empty search adds no condition, so the user's organizations are all candidates.
  if (!search.empty()) {
    // Either case matches, as with SQLite's LIKE; PostgreSQL's LIKE tells cases apart.
    where +=
        " AND (lower(o.name) LIKE lower(?) ESCAPE '\\' OR lower(o.slug) LIKE lower(?) ESCAPE '\\')";
    // Added twice because the name and the slug test each have their own mark.
    params.emplace_back(contains_pattern(search));
    params.emplace_back(contains_pattern(search));
  }
  // Must run before the limit and offset are added, as this statement has no marks for them.
  auto counted = c.query("SELECT COUNT(*) AS n" + where, params);
  if (!counted) return std::unexpected(counted.error());
  // Limit goes before offset, matching the order of the marks in the page query.
  params.emplace_back(limit);
  params.emplace_back(offset);
  // The rowid settles equal creation times, so rows do not change places between one page and the
  // next.
  auto rows = c.query(std::string("SELECT ") + kOrgColumns + where +
                          " ORDER BY o.created_at, o.rowid LIMIT ? OFFSET ?",
                      params);
  if (!rows) return std::unexpected(rows.error());
  OrganizationPage page;
  // COUNT without grouping yields one row even when nothing matches, so front() exists here.
  page.total = counted->front().integer("n");
  for (const auto& r : *rows) page.rows.push_back(organization_from(r));
  return page;
}

Stored<std::optional<Organization>> find_organization(Connection& c, const std::string& id) {
  auto rows =
      c.query(std::string("SELECT ") + kOrgColumns + " FROM organizations o WHERE o.id = ?", {id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Organization>{};
  return std::optional<Organization>{organization_from(rows->front())};
}

Stored<bool> slug_taken(Connection& c, const std::string& slug, const std::string& except_id) {
  // An organization's own slug does not count as taken when `except_id` is its id, so it can be
  // saved unchanged.
  auto rows =
      c.query("SELECT 1 AS x FROM organizations WHERE slug = ? AND id <> ?", {slug, except_id});
  if (!rows) return std::unexpected(rows.error());
  return !rows->empty();
}

Stored<Organization> insert_organization(Connection& c, const Organization& fields,
                                         const std::string& creator_id) {
  // Works on a copy because the id and creation time are set here; whatever `fields` holds for
  // those two is ignored.
  Organization org = fields;
  org.id = new_uuid();
  org.created_at = now_iso_utc();
  auto inserted = c.execute(
      "INSERT INTO organizations (id, name, slug, logo, metadata, metadata_is_object, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {org.id, org.name, org.slug, nullable(org.logo), nullable(org.metadata),
       std::int64_t{org.metadata_is_object ? 1 : 0}, org.created_at});
  if (!inserted) return std::unexpected(inserted.error());
  // Comes after the organization's row, so the member refers to one that exists. An error here is
  // returned although that row is already inserted, and the caller's rollback removes it.
  auto admin = insert_member(c, org.id, creator_id, "admin");
  if (!admin) return std::unexpected(admin.error());
  return org;
}

Stored<void> update_organization(Connection& c, const Organization& fields) {
  // The creation time is left as it was. An absent logo or metadata is written as NULL, so callers
  // pass the full set of values and not just the changed ones. An unknown id changes nothing and
  // is not reported.
  auto done = c.execute(
      "UPDATE organizations SET name = ?, slug = ?, logo = ?, metadata = ?, "
      "metadata_is_object = ? WHERE id = ?",
      {fields.name, fields.slug, nullable(fields.logo), nullable(fields.metadata),
       std::int64_t{fields.metadata_is_object ? 1 : 0}, fields.id});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<void> delete_organization(Connection& c, const std::string& id) {
  // The store's kept figures go before its sales, and its sales before the store itself. The
  // triggers that deleting a sale fires change the store's figure rows; left to the store row's
  // cascade, PostgreSQL checks the second change of one figure row against the store row that
  // is already gone and refuses the whole deletion. With the figures gone first, the triggers
  // find nothing to change; with the movements gone first, no sale's deletion touches them.
  static constexpr const char* kInOrder[] = {
      "DELETE FROM store_sale_hours WHERE organization_id = ?",
      "DELETE FROM store_product_sales WHERE organization_id = ?",
      "DELETE FROM store_number_figures WHERE organization_id = ?",
      "DELETE FROM store_sale_figures WHERE organization_id = ?",
      "DELETE FROM stock_movements WHERE organization_id = ?",
      "DELETE FROM transactions WHERE organization_id = ?",
      "DELETE FROM organizations WHERE id = ?",
  };
  // Each statement has one mark, bound to the same organization id. The loop stops at the first
  // failure and leaves undoing the earlier deletions to the transaction.
  for (const char* sql : kInOrder) {
    if (auto done = c.execute(sql, {id}); !done) return std::unexpected(done.error());
  }
  return {};
}

Stored<std::optional<std::string>> role_in(Connection& c, const std::string& organization_id,
                                           const std::string& user_id) {
  auto rows = c.query("SELECT role FROM members WHERE organization_id = ? AND user_id = ?",
                      {organization_id, user_id});
  if (!rows) return std::unexpected(rows.error());
  // Not being a member is an empty optional, which keeps it apart from a failed query.
  if (rows->empty()) return std::optional<std::string>{};
  return std::optional<std::string>{rows->front().text("role")};
}

Stored<std::vector<Member>> list_members(Connection& c, const std::string& organization_id) {
  // Oldest members come first, with the rowid deciding between equal times.
  auto rows = c.query(
      std::string(kMemberSelect) + "WHERE m.organization_id = ? ORDER BY m.created_at, m.rowid",
      {organization_id});
  if (!rows) return std::unexpected(rows.error());
  std::vector<Member> members;
  for (const auto& r : *rows) members.push_back(member_from(r));
  return members;
}

Stored<std::optional<Member>> find_member(Connection& c, const std::string& organization_id,
                                          const std::string& member_id) {
  // Requires the organization to match too, so a member id belonging to another organization gives
  // an empty optional.
  auto rows = c.query(std::string(kMemberSelect) + "WHERE m.organization_id = ? AND m.id = ?",
                      {organization_id, member_id});
  if (!rows) return std::unexpected(rows.error());
  if (rows->empty()) return std::optional<Member>{};
  return std::optional<Member>{member_from(rows->front())};
}

Stored<Member> insert_member(Connection& c, const std::string& organization_id,
                             const std::string& user_id, const std::string& role) {
  // Created here rather than by the database, so the new row can be read back by this id without
  // RETURNING. The read-back adds the user's email, name and other details from the join.
  auto id = new_uuid();
  auto inserted = c.execute(
      "INSERT INTO members (id, organization_id, user_id, role, created_at) VALUES (?, ?, ?, ?, ?)",
      {id, organization_id, user_id, role, now_iso_utc()});
  if (!inserted) return std::unexpected(inserted.error());
  auto member = find_member(c, organization_id, id);
  if (!member) return std::unexpected(member.error());
  return **member;
}

Stored<void> set_member_role(Connection& c, const std::string& member_id, const std::string& role) {
  // Matches on the member id alone, without the organization, and succeeds when there is no such
  // member.
  auto done = c.execute("UPDATE members SET role = ? WHERE id = ?", {role, member_id});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<void> delete_member(Connection& c, const std::string& member_id) {
  // Removes the membership row; the statement does not name the user's own row in users.
  auto done = c.execute("DELETE FROM members WHERE id = ?", {member_id});
  if (!done) return std::unexpected(done.error());
  return {};
}

Stored<std::int64_t> count_admins(Connection& c, const std::string& organization_id) {
  // Counts the exact text 'admin', the same role insert_organization gives the creator. An
  // organization without admins gives 0, since COUNT still returns a row.
  auto rows =
      c.query("SELECT COUNT(*) AS n FROM members WHERE organization_id = ? AND role = 'admin'",
              {organization_id});
  if (!rows) return std::unexpected(rows.error());
  return rows->front().integer("n");
}

}  // namespace tavelo::db
