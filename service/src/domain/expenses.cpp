/*
 * Validates expense bodies and stores the result for one store. Creation prepares a record dated
 * now and a change loads the stored row; both then hand it to a shared routine that overlays the
 * members present and checks the outcome. Only a record that passes is written, and the row
 * returned by the store is the answer. The work runs on the caller's connection, so it succeeds or
 * fails with the caller's other changes.
 */
#include "domain/expenses.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "clock.hpp"
#include "domain/iso_time.hpp"
#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

constexpr const char* kNotFound = "Pengeluaran tidak ditemukan.";
// Both limits count bytes, not characters, so letters outside ASCII use up more than one.
constexpr std::size_t kMaxDescriptionBytes = 2000;
constexpr std::size_t kMaxChoiceBytes = 100;
constexpr std::array<std::string_view, 5> kCategories = {"tagihan", "operasional", "pembelian",
                                                         "gaji", "lainnya"};
constexpr std::array<std::string_view, 4> kPaymentMethods = {"cash", "qris", "transfer", "kartu"};

// An empty text counts as blank too, since no other character is found in it.
bool is_blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Null stays allowed: the offline change queue fills members a device left out with null.
template <std::size_t N>
bool listed(const std::optional<std::string>& value,
            const std::array<std::string_view, N>& choices) {
  return !value || std::find(choices.begin(), choices.end(), *value) != choices.end();
}

// An empty optional inside a success means the client sent null, which clears the field; a wrong
// type or an overlong text is a failure. The label opens the message, so the user sees which field
// is meant.
Outcome<std::optional<std::string>> read_text(const Json& value, const std::string& label,
                                              std::size_t max_bytes) {
  if (value.is_null()) return std::optional<std::string>{};
  if (!value.is_string()) return std::unexpected(Failure::invalid(label + " harus berupa teks."));
  auto text = value.get<std::string>();
  if (text.size() > max_bytes) {
    return std::unexpected(Failure::invalid(label + " terlalu panjang."));
  }
  return std::optional<std::string>{std::move(text)};
}

// May leave `expense` partly changed on failure; the callers then drop it unsaved.
Outcome<void> apply(const Json& body, db::Expense& expense) {
  if (auto it = body.find("amount"); it != body.end()) {
    if (it->is_null()) return std::unexpected(Failure::invalid("Jumlah pengeluaran wajib diisi."));
    auto amount = finite_number(*it);
    // The range is tested before rounding, so a negative amount is refused even if it would round
    // to zero.
    if (!amount || *amount < 0 || *amount > kMaxMoney) {
      return std::unexpected(Failure::invalid("Nilai harga, biaya, atau diskon tidak valid."));
    }
    // Rounds to two decimals by way of hundredths: 10.126 becomes about 1012.6, then 1013, then
    // 10.13.
    expense.amount = js_round(*amount * 100) / 100;
  }
  if (auto it = body.find("date"); it != body.end()) {
    // Unlike the text members below, null is refused here, so a date can be replaced but not
    // cleared. "2026-03-14T08:00+07:00" is stored as 01:00 UTC of that day.
    auto date = it->is_string() ? normalized_iso_time(it->get<std::string>()) : std::nullopt;
    if (!date) return std::unexpected(Failure::invalid("Tanggal tidak valid."));
    expense.date = *date;
  }
  // Each row pairs a body member with its label, limit and target field. The targets point into
  // `expense`, so the loop writes straight to the record.
  const std::tuple<const char*, const char*, std::size_t, std::optional<std::string>*> texts[] = {
      {"description", "Deskripsi", kMaxDescriptionBytes, &expense.description},
      {"category", "Kategori", kMaxChoiceBytes, &expense.category},
      {"payment_method", "Metode pembayaran", kMaxChoiceBytes, &expense.payment_method},
  };
  for (const auto& [member, label, max_bytes, target] : texts) {
    auto it = body.find(member);
    // Absent keeps the current value, whereas null reaches `read_text` and clears it.
    if (it == body.end()) continue;
    auto text = read_text(*it, label, max_bytes);
    if (!text) return std::unexpected(text.error());
    *target = std::move(*text);
  }
  // These checks look at the merged record, so stored values that the body did not touch are
  // tested again. A null description passes; one made only of spaces does not.
  if (expense.description && is_blank(*expense.description)) {
    return std::unexpected(Failure::invalid("Deskripsi wajib diisi."));
  }
  if (!listed(expense.category, kCategories)) {
    return std::unexpected(Failure::invalid("Kategori tidak valid."));
  }
  if (!listed(expense.payment_method, kPaymentMethods)) {
    return std::unexpected(Failure::invalid("Metode pembayaran tidak valid."));
  }
  return {};
}

}  // namespace

Outcome<db::Expense> load_expense(db::Connection& c, const std::string& organization_id,
                                  std::int64_t id) {
  auto found = db::find_expense(c, organization_id, id);
  if (!found) return std::unexpected(Failure::internal(found.error()));
  if (!*found) return std::unexpected(Failure::not_found(kNotFound));
  return **found;
}

Outcome<db::Expense> create_expense(db::Connection& c, const Actor& actor, const Json& body) {
  // The order matters: reading a missing member of a const JSON object with [] is undefined, so
  // `contains` must come first. A body that is not an object ends here as well.
  if (!body.contains("amount") || body["amount"].is_null()) {
    return std::unexpected(Failure::invalid("Jumlah pengeluaran wajib diisi."));
  }
  db::Expense expense;
  expense.organization_id = actor.organization_id;
  // Set before `apply` so that a date in the body replaces it.
  expense.date = now_iso_utc();
  if (auto applied = apply(body, expense); !applied) return std::unexpected(applied.error());
  auto stored = db::insert_expense(c, expense);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return *stored;
}

Outcome<db::Expense> change_expense(db::Connection& c, const Actor& actor, std::int64_t id,
                                    const Json& body) {
  auto expense = load_expense(c, actor.organization_id, id);
  if (!expense) return expense;
  if (auto applied = apply(body, *expense); !applied) return std::unexpected(applied.error());
  auto stored = db::update_expense(c, *expense);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  return *stored;
}

Outcome<void> remove_expense(db::Connection& c, const Actor& actor, std::int64_t id) {
  // The load is there for its not-found answer, which an unknown id gets before any delete is
  // tried.
  auto expense = load_expense(c, actor.organization_id, id);
  if (!expense) return std::unexpected(expense.error());
  auto done = db::delete_expense(c, actor.organization_id, id);
  if (!done) return std::unexpected(Failure::internal(done.error()));
  return {};
}

}  // namespace tavelo::domain
