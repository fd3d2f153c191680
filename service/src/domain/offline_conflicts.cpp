/*
 * Compares the values a device saw with the stored row and words the outcome in Indonesian.
 * conflict_with walks the member table of the resource, skips members the device did not send and
 * collects the labels of those same_value finds different; no labels means no conflict. The
 * resource is not checked here: a name other than products or discounts is handled as expenses.
 */
#include "domain/offline_conflicts.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "domain/iso_time.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;
using Members = std::vector<std::pair<const char*, const char*>>;  // member, Indonesian label

// The order of a table is the order of the labels in the conflict text, and a member not listed is
// never compared. The tables are static, so the returned reference stays valid.
const Members& checked_members(const std::string& resource) {
  static const Members products = {{"name", "nama"},
                                   {"description", "deskripsi"},
                                   {"price", "harga"},
                                   {"cogs", "HPP"},
                                   {"stock", "stok"},
                                   {"bundle_quantity", "jumlah bundle"},
                                   {"bundle_price", "harga bundle"}};
  static const Members discounts = {{"name", "nama"},
                                    {"code", "kode"},
                                    {"type", "tipe"},
                                    {"percentage", "persentase"},
                                    {"product_id", "produk"}};
  static const Members expenses = {{"amount", "jumlah"},
                                   {"description", "deskripsi"},
                                   {"date", "tanggal"},
                                   {"category", "kategori"},
                                   {"payment_method", "metode pembayaran"}};
  if (resource == "products") return products;
  if (resource == "discounts") return discounts;
  return expenses;
}

const char* noun_of(const std::string& resource) {
  if (resource == "products") return "produk";
  if (resource == "discounts") return "diskon";
  return "pengeluaran";
}

bool same_value(const char* member, const Json& seen, const Json& stored) {
  // Null equals only null, so a cleared value differs from 0 and from an empty text.
  if (seen.is_null() || stored.is_null()) return seen.is_null() && stored.is_null();
  if (seen.is_number() && stored.is_number()) {
    double a = seen.get<double>();
    double b = stored.get<double>();
    // The tolerance grows with the stored value and is at least 1e-9, which absorbs floating-point
    // noise: against a stored 12.5 it is 1.25e-8, so 12.51 counts as changed.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
  }
  // Two spellings of one moment match. If either text does not parse, the exact comparison below
  // decides.
  if (std::string(member) == "date" && seen.is_string() && stored.is_string()) {
    auto a = parse_iso_time(seen.get<std::string>());
    auto b = parse_iso_time(stored.get<std::string>());
    if (a && b) return *a == *b;
  }
  return seen == stored;
}

}  // namespace

std::optional<std::string> conflict_with(const std::string& resource, std::int64_t id,
                                         const Json& before, const Json& current) {
  if (!before.is_object()) return std::nullopt;
  std::string changed;
  for (const auto& [member, label] : checked_members(resource)) {
    auto seen = before.find(member);
    if (seen == before.end()) continue;
    auto stored = current.find(member);
    // A member missing from the row counts as null. The conditional yields a temporary Json, which
    // the const reference keeps alive until the end of this pass.
    const Json& value = stored == current.end() ? Json(nullptr) : *stored;
    if (same_value(member, *seen, value)) continue;
    changed += changed.empty() ? "" : ", ";
    // A product whose name and price both changed gives "nama (name), harga (price)".
    changed += std::string(label) + " (" + member + ")";
  }
  if (changed.empty()) return std::nullopt;
  return "Konflik data: " + changed + " pada " + noun_of(resource) + " #" + std::to_string(id) +
         " sudah berubah di server. Buang perubahan ini atau ulangi di atas data server.";
}

std::string deleted_meanwhile(const std::string& resource, std::int64_t id) {
  return std::string("Konflik data: ") + noun_of(resource) + " #" + std::to_string(id) +
         " sudah dihapus di server. Buang perubahan ini untuk melanjutkan sync.";
}

}  // namespace tavelo::domain
