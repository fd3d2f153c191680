/*
 * Validates discount bodies and stores the result for one store. Creating starts from an empty
 * record and changing starts from the stored one; both pass through the same routine, which copies
 * the members present and then checks the merged record. The caller's connection is used
 * throughout, and nothing is written until those checks succeed. Database errors become internal
 * failures, while bad input and clashes carry a text for the user.
 */
#include "domain/discounts.hpp"

#include "db/products_store.hpp"
#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

// Returns the text without surrounding spaces, tabs and line breaks. The limit counts bytes after
// trimming, and the single message passed in answers a missing, non-text, blank or overlong value
// alike.
Outcome<std::string> read_text(const Json& body, const char* member, const char* missing,
                               std::size_t max_bytes) {
  auto it = body.find(member);
  if (it == body.end() || !it->is_string()) return std::unexpected(Failure::invalid(missing));
  auto text = it->get<std::string>();
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::unexpected(Failure::invalid(missing));
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text.size() > max_bytes) return std::unexpected(Failure::invalid(missing));
  return text;
}

// Edits `d` in place, so after a failure it may be partly changed; both callers then return
// without storing it.
Outcome<void> apply(db::Connection& c, const Actor& actor, const Json& body, db::Discount& d) {
  if (body.contains("name")) {
    auto name = read_text(body, "name", "Nama diskon wajib diisi.", 400);
    if (!name) return std::unexpected(name.error());
    d.name = *name;
  }
  if (body.contains("code")) {
    auto code = read_text(body, "code", "Kode diskon wajib diisi.", 100);
    if (!code) return std::unexpected(code.error());
    d.code = *code;
  }
  if (body.contains("type")) {
    const auto& type = body["type"];
    if (!type.is_string() || (type.get<std::string>() != "individual_item" &&
                              type.get<std::string>() != "for_all_item")) {
      return std::unexpected(Failure::invalid("Tipe diskon tidak valid."));
    }
    d.type = type.get<std::string>();
  }
  if (body.contains("percentage")) {
    auto percentage = finite_number(body["percentage"]);
    // Both ends are allowed: 0 and 100 pass.
    if (!percentage || *percentage < 0 || *percentage > 100) {
      return std::unexpected(Failure::invalid("Nilai harga, biaya, atau diskon tidak valid."));
    }
    d.percentage = *percentage;
  }
  if (body.contains("product_id")) {
    const auto& value = body["product_id"];
    // A null gives no number either, so it is tested apart: null clears the product, while text or
    // a fraction such as 2.5 is refused.
    auto id = whole_number(value);
    if (!value.is_null() && !id)
      return std::unexpected(Failure::invalid("Produk diskon tidak ditemukan."));
    d.product_id = value.is_null() ? std::nullopt : id;
  }
  // From here the merged record is checked, not the body. These three tests catch a creation that
  // left a member out, since the blocks above skip absent members.
  if (d.name.empty()) return std::unexpected(Failure::invalid("Nama diskon wajib diisi."));
  if (d.code.empty()) return std::unexpected(Failure::invalid("Kode diskon wajib diisi."));
  if (d.type.empty()) return std::unexpected(Failure::invalid("Tipe diskon tidak valid."));
  // Drops the product even when the body did not mention it, for instance when only the type
  // changes from individual_item.
  if (d.type == "for_all_item") d.product_id.reset();
  if (d.type == "individual_item") {
    if (!d.product_id) {
      return std::unexpected(Failure::invalid("Harap pilih produk untuk diskon individual"));
    }
    // Runs on each change of an individual discount, also when the product was not sent, so a
    // stored product that can no longer be found stops the change.
    auto product = db::find_product(c, actor.organization_id, *d.product_id);
    if (!product) return std::unexpected(Failure::internal(product.error()));
    if (!*product) return std::unexpected(Failure::invalid("Produk diskon tidak ditemukan."));
  }
  // Passes the record's own id along with the code, so the lookup can tell the discount being
  // changed from others.
  auto taken = db::discount_code_taken(c, actor.organization_id, d.code, d.id);
  if (!taken) return std::unexpected(Failure::internal(taken.error()));
  if (*taken) return std::unexpected(Failure::conflict("Kode diskon sudah digunakan."));
  return {};
}

}  // namespace

Outcome<db::Discount> load_discount(db::Connection& c, const std::string& organization_id,
                                    std::int64_t id) {
  auto found = db::find_discount(c, organization_id, id);
  // Two layers: the outer one reports a database error, the inner one is empty when the store has
  // no such row.
  if (!found) return std::unexpected(Failure::internal(found.error()));
  if (!*found) return std::unexpected(Failure::not_found("Diskon tidak ditemukan."));
  return std::move(**found);
}

Outcome<db::Discount> create_discount(db::Connection& c, const Actor& actor, const Json& body) {
  db::Discount d;
  d.organization_id = actor.organization_id;
  // Tested here because `apply` treats an absent percentage as "keep", and a new record has no
  // stored value to keep.
  if (!body.contains("percentage")) {
    return std::unexpected(Failure::invalid("Nilai harga, biaya, atau diskon tidak valid."));
  }
  if (auto applied = apply(c, actor, body, d); !applied) return std::unexpected(applied.error());
  auto stored = db::insert_discount(c, d);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return std::move(*stored);
}

Outcome<db::Discount> change_discount(db::Connection& c, const Actor& actor, std::int64_t id,
                                      const Json& body) {
  auto d = load_discount(c, actor.organization_id, id);
  if (!d) return d;
  if (auto applied = apply(c, actor, body, *d); !applied) return std::unexpected(applied.error());
  auto stored = db::update_discount(c, *d);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return std::move(*stored);
}

Outcome<void> remove_discount(db::Connection& c, const Actor& actor, std::int64_t id) {
  // Loading first makes an unknown id answer as not found instead of passing as a successful
  // removal.
  auto d = load_discount(c, actor.organization_id, id);
  if (!d) return std::unexpected(d.error());
  if (auto done = db::delete_discount(c, actor.organization_id, id); !done) {
    return std::unexpected(Failure::internal(done.error()));
  }
  return {};
}

}  // namespace tavelo::domain
