/*
 * Validates product bodies and loads, creates, changes and deletes the products of one
 * organization. Small readers check and normalise single members; apply_prices and read_variations
 * use them to fill in a product or its variations in memory, and storage is written only once the
 * whole body has been accepted. A change works on a copy of the loaded product, so that old and
 * new stock can be compared and handed to set_stock before the row is updated.
 */
#include "domain/products.hpp"

#include <algorithm>

#include "domain/numbers.hpp"
#include "domain/stock.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

// Also the answer when a new product or a new variation comes without a price.
constexpr const char* kBadMoney = "Nilai harga, biaya, atau diskon tidak valid.";
constexpr std::size_t kMaxVariations = 100;

// Null counts as given, so callers can tell a member to leave alone (absent) from one to clear
// (null). It also guards body[...], which on a const value needs the member to exist.
bool given(const Json& body, const char* member) {
  auto it = body.find(member);
  return it != body.end();
}

// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10: the two
// bytes C3 A9 count as one character.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char ch : text) count += (ch & 0xC0) != 0x80;
  return count;
}

Outcome<std::string> read_name(const Json& body, const char* missing) {
  auto it = body.find("name");
  if (it == body.end() || !it->is_string()) return std::unexpected(Failure::invalid(missing));
  auto text = it->get<std::string>();
  // Trimmed before the length check, so outer blanks do not count towards the 200. For "  Kopi "
  // first is 2 and the last kept index is 5, giving 5 - 2 + 1 = 4 bytes. A text of blanks alone is
  // treated as missing.
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::unexpected(Failure::invalid(missing));
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (characters(text) > 200) return std::unexpected(Failure::invalid("Nama terlalu panjang."));
  return text;
}

// Absent and null both give nullopt, so a caller that must tell them apart asks given() first.
// Text is kept untrimmed, and an empty text stays a text.
Outcome<std::optional<std::string>> read_description(const Json& body) {
  auto it = body.find("description");
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string() || characters(it->get<std::string>()) > 2000) {
    return std::unexpected(Failure::invalid("Deskripsi tidak valid."));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

// Money in 0..kMaxMoney, rounded to `decimals` (0 or 2) as Math.round does.
Outcome<double> read_money(const Json& value, int decimals) {
  auto number = finite_number(value);
  // The range is checked before rounding, so -0.4 is refused although it would round to 0.
  if (!number || *number < 0 || *number > kMaxMoney) {
    return std::unexpected(Failure::invalid(kBadMoney));
  }
  // With two decimals 12.346 becomes 1234.6, then 1235, then 12.35. With none, 1999.5 becomes
  // 2000.
  return decimals == 2 ? js_round(*number * 100) / 100 : js_round(*number);
}

Outcome<std::int64_t> read_stock(const Json& value) {
  // 3.0 is taken as 3, while 2.5 is refused rather than rounded.
  auto number = whole_number(value);
  if (!number || *number < 0 || *number > kMaxCount) {
    return std::unexpected(Failure::invalid("Stok tidak valid."));
  }
  return *number;
}

// The members a product and a variation share, applied onto `target` when present.
Outcome<void> apply_prices(const Json& body, db::PriceHolder& target) {
  // Each member is written as soon as it passes, so a later failure leaves `target` half changed.
  // Callers therefore pass a working object and drop it on failure.
  if (given(body, "price")) {
    auto price = read_money(body["price"], 2);
    if (!price) return std::unexpected(price.error());
    target.price = *price;
  }
  if (given(body, "cogs")) {
    // A null cogs means 0, while a null price or stock is refused.
    auto cogs = body["cogs"].is_null() ? Outcome<double>(0.0) : read_money(body["cogs"], 0);
    if (!cogs) return std::unexpected(cogs.error());
    target.cogs = *cogs;
  }
  if (given(body, "stock")) {
    auto stock = read_stock(body["stock"]);
    if (!stock) return std::unexpected(stock.error());
    target.stock = *stock;
  }
  if (given(body, "bundle_quantity")) {
    const auto& value = body["bundle_quantity"];
    auto quantity = whole_number(value);
    // Null has its own test because whole_number gives no value for it, just as for bad input;
    // without the test, clearing a bundle would be refused.
    if (!value.is_null() && (!quantity || *quantity < 1 || *quantity > kMaxCount)) {
      return std::unexpected(Failure::invalid("Jumlah bundle tidak valid."));
    }
    target.bundle_quantity = value.is_null() ? std::nullopt : quantity;
  }
  if (given(body, "bundle_price")) {
    if (body["bundle_price"].is_null()) {
      target.bundle_price.reset();
    } else {
      auto price = read_money(body["bundle_price"], 0);
      if (!price) return std::unexpected(price.error());
      target.bundle_price = *price;
    }
  }
  if (given(body, "description")) {
    auto description = read_description(body);
    if (!description) return std::unexpected(description.error());
    target.description = *description;
  }
  return {};
}

// Builds the new list in the order sent. A stored variation that no entry names is not in it.
Outcome<std::vector<db::ProductVariation>> read_variations(
    const Json& list, const std::vector<db::ProductVariation>& stored) {
  if (!list.is_array() || list.size() > kMaxVariations) {
    return std::unexpected(Failure::invalid("Variasi produk tidak valid."));
  }
  std::vector<db::ProductVariation> out;
  for (const auto& entry : list) {
    if (!entry.is_object()) return std::unexpected(Failure::invalid("Variasi produk tidak valid."));
    db::ProductVariation variation;
    if (entry.contains("id") && !entry["id"].is_null()) {
      auto id = whole_number(entry["id"]);
      // An id that is not whole matches nothing and is reported as not found, like an id from
      // another product. For a new product `stored` is empty, so an entry with an id is refused.
      auto found = std::find_if(stored.begin(), stored.end(),
                                [&](const db::ProductVariation& v) { return id && v.id == *id; });
      if (found == stored.end()) {
        return std::unexpected(Failure::invalid("Variasi produk tidak ditemukan."));
      }
      // Starting from the stored variation keeps the members the entry leaves out. The name is the
      // exception: it must be sent each time.
      variation = *found;
    } else if (!entry.contains("price")) {
      return std::unexpected(Failure::invalid(kBadMoney));
    }
    auto name = read_name(entry, "Nama variasi wajib diisi.");
    if (!name) return std::unexpected(name.error());
    variation.name = *name;
    if (auto applied = apply_prices(entry, variation); !applied) {
      return std::unexpected(applied.error());
    }
    out.push_back(std::move(variation));
  }
  return out;
}

Outcome<std::optional<std::string>> read_stock_reason(const Json& body) {
  auto it = body.find("stock_reason");
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string() || characters(it->get<std::string>()) > 500) {
    return std::unexpected(Failure::invalid("Alasan penyesuaian stok tidak valid."));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

}  // namespace

// Keeps a storage error (internal) apart from a missing row (not_found), so callers can treat only
// the latter as a product that is gone.
Outcome<db::Product> load_product(db::Connection& c, const std::string& organization_id,
                                  std::int64_t id) {
  auto found = db::find_product(c, organization_id, id);
  if (!found) return std::unexpected(Failure::internal(found.error()));
  if (!*found) return std::unexpected(Failure::not_found("Produk tidak ditemukan."));
  return std::move(**found);
}

Outcome<db::Product> create_product(db::Connection& c, const Actor& actor, const Json& body) {
  db::Product product;
  // The owner comes from the actor; an organization named in the body is not read.
  product.organization_id = actor.organization_id;
  auto name = read_name(body, "Nama produk wajib diisi.");
  if (!name) return std::unexpected(name.error());
  product.name = *name;
  // apply_prices passes over absent members, so it would let a product without a price through.
  if (!given(body, "price")) return std::unexpected(Failure::invalid(kBadMoney));
  if (auto applied = apply_prices(body, product); !applied) return std::unexpected(applied.error());
  if (given(body, "variations") && !body["variations"].is_null()) {
    auto variations = read_variations(body["variations"], {});
    if (!variations) return std::unexpected(variations.error());
    product.variations = std::move(*variations);
  }
  auto stored = db::insert_product(c, product);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return std::move(*stored);
}

Outcome<db::Product> change_product(db::Connection& c, const Actor& actor, std::int64_t id,
                                    const Json& body) {
  auto product = load_product(c, actor.organization_id, id);
  if (!product) return product;
  // Read before anything is changed, so an invalid reason is refused even when no stock differs.
  auto reason = read_stock_reason(body);
  if (!reason) return std::unexpected(reason.error());
  db::Product changed = *product;
  if (given(body, "name")) {
    auto name = read_name(body, "Nama produk wajib diisi.");
    if (!name) return std::unexpected(name.error());
    changed.name = *name;
  }
  if (auto applied = apply_prices(body, changed); !applied) return std::unexpected(applied.error());
  // Absent or null leaves the stored variations as they are, while an empty array makes the new
  // list empty.
  if (given(body, "variations") && !body["variations"].is_null()) {
    auto variations = read_variations(body["variations"], product->variations);
    if (!variations) return std::unexpected(variations.error());
    changed.variations = std::move(*variations);
  }

  // Stock changes go through the movement log; the row update below keeps them.
  MovementNote note{"adjustment", reason->value_or("Perubahan data produk"), std::nullopt};
  // set_stock receives the new level, not the difference: going from 5 to 8 passes 8. Equal stock
  // makes no call, so a mere rename asks for no movement.
  if (changed.stock != product->stock) {
    if (auto set = set_stock(c, actor, {id, std::nullopt}, changed.stock, note); !set) {
      return std::unexpected(set.error());
    }
  }
  for (const auto& v : changed.variations) {
    // An id of 0 stands for a new variation, which has no earlier stock to compare with.
    if (v.id == 0) continue;
    for (const auto& old : product->variations) {
      if (old.id != v.id || old.stock == v.stock) continue;
      if (auto set = set_stock(c, actor, {id, v.id}, v.stock, note); !set) {
        return std::unexpected(set.error());
      }
    }
  }
  // A failure here can follow set_stock calls that succeeded, so the caller must roll back instead
  // of committing.
  auto stored = db::update_product(c, changed);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return std::move(*stored);
}

Outcome<std::optional<std::string>> remove_product(db::Connection& c, const Actor& actor,
                                                   std::int64_t id) {
  // Loading comes first because product_in_use is given only the id: this is the step that ties
  // the product to the actor's organization. It also keeps the photo at hand for the return, when
  // the row is already deleted.
  auto product = load_product(c, actor.organization_id, id);
  if (!product) return std::unexpected(product.error());
  auto used = db::product_in_use(c, id);
  if (!used) return std::unexpected(Failure::internal(used.error()));
  if (*used) {
    return std::unexpected(Failure::conflict(
        "Produk memiliki diskon atau riwayat transaksi dan tidak dapat dihapus."));
  }
  if (auto done = db::delete_product(c, actor.organization_id, id); !done) {
    return std::unexpected(Failure::internal(done.error()));
  }
  return product->photo;
}

}  // namespace tavelo::domain
