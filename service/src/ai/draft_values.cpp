/*
 * Brings loosely typed JSON from the model or the client into the fixed draft shape and tells
 * whether a draft is complete. Small readers each take one value and return it checked, or a
 * blank: null for numbers, an empty string for texts, dates and choices. The builders per kind
 * combine these readers, so a bad value blanks its own field and does not lose the draft. Only a
 * wrong outer shape or an unfit item list rejects an entry.
 */
#include "ai/draft_values.hpp"

#include <cmath>
#include <regex>
#include <string>

#include "text_fields.hpp"
#include "text.hpp"

namespace tavelo::ai {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxName = 160;
constexpr std::size_t kMaxDescription = 1000;
constexpr double kMaxMoney = 1'000'000'000'000.0;
constexpr double kMaxCount = 100'000'000.0;

constexpr const char* kCategories[] = {"tagihan", "operasional", "pembelian", "gaji", "lainnya"};
constexpr const char* kPaymentMethods[] = {"cash", "qris", "transfer", "kartu"};

// Returns a reference to a shared null when the member is absent, so callers need no separate case
// for it. On a value that is not an object, find also gives end(), which lets draft_complete look
// into malformed drafts. Otherwise the reference points into `values` and lives only as long as it
// does.
const json& member(const json& values, const char* name) {
  static const json absent;
  auto it = values.find(name);
  return it == values.end() ? absent : *it;
}

json text(const json& value, std::size_t limit) {
  if (!value.is_string()) return "";
  return utf8_prefix_chars(trimmed(value.get<std::string>()), limit);
}

// Both ends of the range are allowed. The original JSON value is returned, not the double, so
// 15000 stays an integer.
json money(const json& value) {
  if (!value.is_number()) return nullptr;
  double number = value.get<double>();
  if (!std::isfinite(number) || number < 0 || number > kMaxMoney) return nullptr;
  return value;
}

json count(const json& value) {
  auto amount = money(value);
  if (amount.is_null()) return nullptr;
  double number = amount.get<double>();
  if (number != std::floor(number) || number > kMaxCount) return nullptr;
  return static_cast<std::int64_t>(number);
}

// Used for ids and quantities alike, so the cap of count() holds for both and 0 becomes null.
json positive_count(const json& value) {
  auto number = count(value);
  if (number.is_null() || number.get<std::int64_t>() <= 0) return nullptr;
  return number;
}

// 2000 is a leap year and 1900 is not.
bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

json date(const json& value) {
  static const std::regex form(R"(^(\d{4})-(\d{2})-(\d{2})$)");
  if (!value.is_string()) return "";
  auto given = value.get<std::string>();
  std::smatch parts;
  // The pattern guarantees short runs of digits, so the stoi calls below can neither fail nor
  // overflow.
  if (!std::regex_match(given, parts, form)) return "";
  int year = std::stoi(parts[1]);
  int month = std::stoi(parts[2]);
  int day = std::stoi(parts[3]);
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes kDays.
  if (month < 1 || month > 12 || day < 1) return "";
  // For February 2024 this gives 28 + 1 = 29, so "2024-02-29" is kept; for 2023 it gives 28 and
  // the same day comes back empty.
  int last = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
  return day <= last ? json(given) : json("");
}

// The match is exact, including case: "Cash" gives an empty string, not "cash". N is deduced, so a
// list can grow without other changes.
template <std::size_t N>
json choice(const json& value, const char* const (&options)[N]) {
  if (!value.is_string()) return "";
  for (const char* option : options) {
    if (value.get<std::string>() == option) return option;
  }
  return "";
}

json product_values(const json& v) {
  return {{"name", text(member(v, "name"), kMaxName)},
          {"price", money(member(v, "price"))},
          {"cogs", money(member(v, "cogs"))},
          {"stock", count(member(v, "stock"))},
          {"description", text(member(v, "description"), kMaxDescription)}};
}

json expense_values(const json& v) {
  return {{"description", text(member(v, "description"), kMaxDescription)},
          {"amount", money(member(v, "amount"))},
          {"date", date(member(v, "date"))},
          {"category", choice(member(v, "category"), kCategories)},
          {"payment_method", choice(member(v, "payment_method"), kPaymentMethods)}};
}

std::optional<json> sale_values(const json& v) {
  const auto& given = member(v, "items");
  if (!given.is_array()) return std::nullopt;
  json items = json::array();
  for (const auto& item : given) {
    // Entries that are not objects are skipped and do not count towards the limit below. An item
    // with blank fields stays in.
    if (!item.is_object()) continue;
    items.push_back({{"name", text(member(item, "name"), kMaxName)},
                     {"product_id", positive_count(member(item, "product_id"))},
                     {"product_variation_id", positive_count(member(item, "product_variation_id"))},
                     {"quantity", positive_count(member(item, "quantity"))}});
  }
  // A sale with too many items is refused whole, not cut to the first 30.
  if (items.empty() || items.size() > kMaxSaleItems) return std::nullopt;
  return json{{"date", date(member(v, "date"))},
              {"payment_method", choice(member(v, "payment_method"), kPaymentMethods)},
              {"discount_amount", money(member(v, "discount_amount"))},
              {"source_total", money(member(v, "source_total"))},
              {"items", std::move(items)}};
}

// Zero counts as filled, so a price, stock or discount of 0 is a real answer, while null and ""
// mean not given.
bool filled(const json& value) {
  return !value.is_null() && !(value.is_string() && value.get<std::string>().empty());
}

}  // namespace

std::optional<json> normalise_draft(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto& kind = member(entry, "kind");
  const auto& values = member(entry, "values");
  // An empty `values` object is enough for a product or expense, which then has blanks throughout.
  if (!kind.is_string() || !values.is_object()) return std::nullopt;
  if (kind == "product") return json{{"kind", "product"}, {"values", product_values(values)}};
  if (kind == "expense") return json{{"kind", "expense"}, {"values", expense_values(values)}};
  if (kind == "sale") {
    auto sale = sale_values(values);
    if (!sale) return std::nullopt;
    return json{{"kind", "sale"}, {"values", std::move(*sale)}};
  }
  return std::nullopt;
}

json normalise_drafts(const json& list) {
  json drafts = json::array();
  if (!list.is_array()) return drafts;
  std::size_t read = 0;
  for (const auto& entry : list) {
    // Counts entries read, not drafts kept: with 12 entries of which the third is invalid, the
    // result has 9 drafts.
    if (read++ == kMaxDrafts) break;
    if (auto draft = normalise_draft(entry)) drafts.push_back(std::move(*draft));
  }
  return drafts;
}

// Looks only for blanks and does not repeat the range or date checks, so the draft must be
// normalised first. A product's description may be blank.
bool draft_complete(const json& draft) {
  const auto& kind = member(draft, "kind");
  const auto& v = member(draft, "values");
  if (kind == "product") {
    return filled(member(v, "name")) && filled(member(v, "price")) && filled(member(v, "cogs")) &&
           filled(member(v, "stock"));
  }
  if (kind == "expense") {
    return filled(member(v, "description")) && filled(member(v, "amount")) &&
           filled(member(v, "date")) && filled(member(v, "category")) &&
           filled(member(v, "payment_method"));
  }
  if (kind == "sale") {
    // The discount must be stated, if only as 0; source_total may stay null.
    if (!filled(member(v, "date")) || !filled(member(v, "payment_method")) ||
        !filled(member(v, "discount_amount"))) {
      return false;
    }
    const auto& items = member(v, "items");
    if (!items.is_array() || items.empty()) return false;
    for (const auto& item : items) {
      // An item's name and variation may be blank, but a product id cleared by answer_drafts makes
      // the sale incomplete until one is chosen.
      if (!filled(member(item, "product_id")) || !filled(member(item, "quantity"))) return false;
    }
    return true;
  }
  return false;
}

}  // namespace tavelo::ai
