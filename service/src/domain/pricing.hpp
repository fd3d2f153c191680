#pragma once

// Prices a sale exactly as the client's device does offline, so that a sale costs the same
// whether the device or the service prices it. Pure: the caller hands in the products the sale
// names and the discount its code names; nothing here reads storage or the clock.

#include <cstdint>
#include <expected>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/price_holder.hpp"

namespace tavelo::domain {

using db::PriceHolder;

struct CatalogueProduct {
  PriceHolder own;  // the product's own members; its stock when it has no variations
  std::vector<PriceHolder> variations;
};

struct CatalogueDiscount {
  std::int64_t id = 0;
  std::string code;
  std::string type;  // "for_all_item" or "individual_item"
  double percentage = 0;
  std::optional<std::int64_t> product_id;
};

struct Catalogue {
  std::vector<CatalogueProduct> products;
  std::vector<CatalogueDiscount> discounts;

  const CatalogueProduct* product(std::int64_t id) const;
  const CatalogueDiscount* discount_by_code(const std::string& code) const;
};

// A stock holder: the product id and, for a variation, its id.
using HolderKey = std::pair<std::int64_t, std::optional<std::int64_t>>;

struct PricedItem {
  std::int64_t product_id = 0;
  std::optional<std::int64_t> product_variation_id;
  std::int64_t quantity = 0;
  double price = 0;  // line amount / quantity, after an item discount
  double cost = 0;   // the holder's cogs per piece
  std::string product_name;
  std::optional<std::string> variation_name;
  std::optional<std::string> variation_description;
};

struct PricedSale {
  std::vector<PricedItem> items;
  double total_amount = 0;                  // not rounded
  double profit = 0;                        // rounded to a whole number
  std::optional<std::string> discount;      // the code, "direct:{n}%" or "direct:Rp{n}"
  std::map<HolderKey, std::int64_t> taken;  // pieces per stock holder
  std::map<HolderKey, std::int64_t> stock;  // each of those holders' stock in the catalogue
};

enum class PricingFault {
  empty_cart,
  unknown_discount_code,
  several_discounts,
  bad_quantity,
  unknown_product,
  bad_variation,
  insufficient_stock,
  bad_discount,
};

struct PricingError {
  PricingFault fault;
  std::string product_name;  // for insufficient_stock
};

// The stable name of a fault ("insufficient_stock"), used by the shared test vectors.
std::string fault_name(PricingFault fault);

// The text the service answers with.
std::string service_message(const PricingError& error);

// Whether a sale may take more pieces than a holder has: only a sale the device already made
// offline, whose goods have left the shop.
enum class StockCheck { refuse_short, allow_short };

// Prices `sale` (members `items`, `discount_code`, `discount_percent`, `discount_amount`) from
// the catalogue; checks run in the device's order, so the first failing check names the fault.
std::expected<PricedSale, PricingError> price_sale(
    const Catalogue& catalogue, const nlohmann::json& sale,
    StockCheck stock_check = StockCheck::refuse_short);

// A discount member counts as given unless absent, null or empty text.
bool discount_given(const nlohmann::json& sale, const char* member);

}  // namespace tavelo::domain
