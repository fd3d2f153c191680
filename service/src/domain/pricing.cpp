/*
 * Turns a cart and a catalogue into priced lines, a total, a profit and the pieces taken per stock
 * holder, or into the first fault met. price_sale settles the discount code before it looks at the
 * lines, then resolves each line to the product or variation that holds its price and stock. An
 * item discount is applied to its line, the other discounts to the sum of the lines. The lookups
 * return pointers into the catalogue, which must stay unchanged while they are in use.
 */
#include "domain/pricing.hpp"

#include <cmath>

#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

std::unexpected<PricingError> fail(PricingFault fault, std::string product_name = {}) {
  return std::unexpected(PricingError{fault, std::move(product_name)});
}

const PriceHolder* find_variation(const CatalogueProduct& product, std::int64_t id) {
  for (const auto& v : product.variations) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

// The bundle price applies to the pieces that make whole bundles once the quantity reaches the
// bundle size; a bundle price of 0 means "no bundle", as the cashier's cart shows it.
double line_amount(const PriceHolder& holder, std::int64_t quantity) {
  // The bundle price is per piece, not per bundle. With a price of 10 and bundles of 3 at 8, 7
  // pieces cost 2 * 3 * 8 + 1 * 10 = 58, while 2 pieces stay below the bundle size and cost 20.
  auto q = static_cast<double>(quantity);
  if (holder.bundle_quantity && *holder.bundle_quantity > 0 && holder.bundle_price &&
      *holder.bundle_price > 0 && quantity >= *holder.bundle_quantity) {
    auto size = static_cast<double>(*holder.bundle_quantity);
    double bundles = std::floor(q / size);
    double rest = static_cast<double>(quantity % *holder.bundle_quantity);
    return bundles * size * *holder.bundle_price + rest * holder.price;
  }
  return q * holder.price;
}

}  // namespace

// Returns the first match, or null when the id is unknown.
const CatalogueProduct* Catalogue::product(std::int64_t id) const {
  for (const auto& p : products) {
    if (p.own.id == id) return &p;
  }
  return nullptr;
}

// The comparison is exact, so upper and lower case and blanks count.
const CatalogueDiscount* Catalogue::discount_by_code(const std::string& code) const {
  for (const auto& d : discounts) {
    if (d.code == code) return &d;
  }
  return nullptr;
}

// The switch has no default, so compiler warnings can point out a fault added without a name. The
// return after it covers values outside the enum.
std::string fault_name(PricingFault fault) {
  switch (fault) {
    case PricingFault::empty_cart:
      return "empty_cart";
    case PricingFault::unknown_discount_code:
      return "unknown_discount_code";
    case PricingFault::several_discounts:
      return "several_discounts";
    case PricingFault::bad_quantity:
      return "bad_quantity";
    case PricingFault::unknown_product:
      return "unknown_product";
    case PricingFault::bad_variation:
      return "bad_variation";
    case PricingFault::insufficient_stock:
      return "insufficient_stock";
    case PricingFault::bad_discount:
      return "bad_discount";
  }
  return "unknown";
}

std::string service_message(const PricingError& error) {
  switch (error.fault) {
    case PricingFault::empty_cart:
      return "Keranjang masih kosong.";
    case PricingFault::unknown_discount_code:
      return "Kode diskon tidak valid.";
    case PricingFault::several_discounts:
      return "Gunakan satu jenis diskon.";
    case PricingFault::bad_quantity:
      return "Jumlah barang tidak valid.";
    case PricingFault::unknown_product:
      return "Produk tidak ditemukan.";
    case PricingFault::bad_variation:
      return "Pilih variasi produk yang valid.";
    case PricingFault::insufficient_stock:
      return "Stok " + error.product_name + " tidak cukup.";
    case PricingFault::bad_discount:
      return "Diskon tidak valid.";
  }
  return "Penjualan tidak valid.";
}

// The number 0 counts as given: a discount_percent of 0 takes part in the several_discounts check
// and is recorded as "direct:0%".
bool discount_given(const Json& sale, const char* member) {
  auto it = sale.find(member);
  if (it == sale.end() || it->is_null()) return false;
  return !(it->is_string() && it->get<std::string>().empty());
}

std::expected<PricedSale, PricingError> price_sale(const Catalogue& catalogue, const Json& sale,
                                                   StockCheck stock_check) {
  // A sale that is not an object has no members to find, so it also ends here as an empty cart.
  auto items = sale.find("items");
  if (items == sale.end() || !items->is_array() || items->empty()) {
    return fail(PricingFault::empty_cart);
  }

  const CatalogueDiscount* code_discount = nullptr;
  if (discount_given(sale, "discount_code")) {
    const auto& code = sale["discount_code"];
    // A code that is not text, such as 123, leaves the pointer null and is reported as unknown.
    // Reading the member with [] on a const value needs it to exist, which discount_given has
    // established.
    if (code.is_string()) code_discount = catalogue.discount_by_code(code.get<std::string>());
    if (code_discount == nullptr) return fail(PricingFault::unknown_discount_code);
  }
  // Each bool adds 0 or 1. As this follows the code lookup, an unknown code sent together with a
  // percentage is reported as the unknown code.
  int kinds = discount_given(sale, "discount_code") + discount_given(sale, "discount_percent") +
              discount_given(sale, "discount_amount");
  if (kinds > 1) return fail(PricingFault::several_discounts);

  PricedSale priced;
  double total = 0;
  double cost = 0;
  for (const auto& item : *items) {
    if (!item.is_object()) return fail(PricingFault::bad_quantity);
    auto quantity = item.contains("quantity") ? whole_number(item["quantity"]) : std::nullopt;
    if (!quantity || *quantity < 1 || *quantity > kMaxCount) {
      return fail(PricingFault::bad_quantity);
    }
    auto product_id = item.contains("product_id") ? whole_number(item["product_id"]) : std::nullopt;
    const CatalogueProduct* product = product_id ? catalogue.product(*product_id) : nullptr;
    if (product == nullptr) return fail(PricingFault::unknown_product);

    const PriceHolder* holder = &product->own;
    std::optional<std::int64_t> variation_id;
    auto named = item.find("product_variation_id");
    if (named != item.end() && !named->is_null()) {
      variation_id = whole_number(*named);
      holder = variation_id ? find_variation(*product, *variation_id) : nullptr;
      if (holder == nullptr) return fail(PricingFault::bad_variation);
    } else if (!product->variations.empty()) {
      // The product's own stock counts only when it has no variations, so a line for one that has
      // them must say which is sold.
      return fail(PricingFault::bad_variation);
    }

    HolderKey key{product->own.id, variation_id};
    // A new holder starts at 0, and later lines for the same holder add to it: with a stock of 5,
    // two lines of 3 fail at the second because 3 + 3 > 5. allow_short skips the test but still
    // counts the pieces.
    auto& taken = priced.taken[key];
    if (stock_check == StockCheck::refuse_short && taken + *quantity > holder->stock) {
      return fail(PricingFault::insufficient_stock, product->own.name);
    }
    taken += *quantity;
    priced.stock[key] = holder->stock;

    // Bundles are counted within one line: two lines of 2 pieces do not make a bundle of 3.
    double amount = line_amount(*holder, *quantity);
    // A discount without a product_id equals no product, so it lowers no line.
    if (code_discount != nullptr && code_discount->type == "individual_item" &&
        code_discount->product_id == product->own.id) {
      amount = amount * (1 - code_discount->percentage / 100);
    }
    total += amount;
    cost += holder->cogs * static_cast<double>(*quantity);

    PricedItem line;
    line.product_id = product->own.id;
    line.product_variation_id = variation_id;
    line.quantity = *quantity;
    // An average per piece, which spreads bundle savings over the line: 58 for 7 pieces gives
    // about 8.29. Discounts on the whole sale come later and are not in it.
    line.price = amount / static_cast<double>(*quantity);
    line.cost = holder->cogs;
    line.product_name = product->own.name;
    if (variation_id) {
      line.variation_name = holder->name;
      line.variation_description = holder->description;
    }
    priced.items.push_back(std::move(line));
  }

  if (code_discount != nullptr && code_discount->type == "for_all_item") {
    total = total * (1 - code_discount->percentage / 100);
  }

  if (code_discount != nullptr) priced.discount = code_discount->code;
  if (discount_given(sale, "discount_percent")) {
    auto percent = finite_number(sale["discount_percent"]);
    // Both ends are allowed: 0 leaves the total as it is and 100 brings it to 0. A percentage of
    // 12.5 is recorded as "direct:12.5%".
    if (!percent || *percent < 0 || *percent > 100) return fail(PricingFault::bad_discount);
    total = total * (1 - *percent / 100);
    priced.discount = "direct:" + js_number_text(*percent) + "%";
  } else if (discount_given(sale, "discount_amount")) {
    auto amount = finite_number(sale["discount_amount"]);
    if (!amount || *amount < 0) return fail(PricingFault::bad_discount);
    // Capped at the total, so the amount cannot push it below zero, and the text names what was
    // really taken off: 50000 against a total of 30000 leaves 0 and records "direct:Rp30000".
    double subtracted = std::min(*amount, total);
    total = total - subtracted;
    priced.discount = "direct:Rp" + js_number_text(js_round(subtracted));
  }

  priced.total_amount = total;
  // Cost is summed without discounts, so a discount comes wholly out of the profit. A total of
  // 90.5 with a cost of 60 gives 30.5, rounded to 31; a loss is kept as a negative number.
  priced.profit = js_round(total - cost);
  return priced;
}

}  // namespace tavelo::domain
