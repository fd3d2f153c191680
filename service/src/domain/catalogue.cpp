/*
 * Gathers what pricing a sale request needs and converts between priced and stored sales.
 * load_catalogue collects the product ids in the request's JSON, fetches those products and the
 * discount its code names, and raises stocks by the pieces in `available`. Those pieces can come
 * from quantities_of, which totals a sale per stock holder, while stored_items produces the lines
 * that the storage layer writes.
 */
#include "domain/catalogue.hpp"

#include "db/discounts_store.hpp"
#include "db/products_store.hpp"
#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

// Works on a copy, so the loaded product keeps its stored stock.
PriceHolder holder_from(const PriceHolder& stored, std::int64_t extra) {
  PriceHolder holder = stored;
  holder.stock += extra;
  return holder;
}

std::int64_t extra_for(const Quantities& available, const HolderKey& key) {
  auto it = available.find(key);
  return it == available.end() ? 0 : it->second;
}

}  // namespace

Outcome<Catalogue> load_catalogue(db::Connection& c, const std::string& organization_id,
                                  const Json& sale, const Quantities& available) {
  std::vector<std::int64_t> ids;
  if (auto items = sale.find("items"); items != sale.end() && items->is_array()) {
    for (const auto& item : *items) {
      // Entries without a usable product id are passed over here and do not fail the load.
      if (!item.is_object() || !item.contains("product_id")) continue;
      if (auto id = whole_number(item["product_id"])) ids.push_back(*id);
    }
  }
  auto products = db::find_products(c, organization_id, ids);
  if (!products) return std::unexpected(Failure::internal(products.error()));
  Catalogue catalogue;
  for (const auto& p : *products) {
    CatalogueProduct entry;
    // A product's own stock has the key {id, nullopt} and each variation has {id, variation id},
    // so pieces given back to one do not raise the other. With 3 in stock and 2 in `available`,
    // the entry shows 5.
    entry.own = holder_from(p, extra_for(available, {p.id, std::nullopt}));
    for (const auto& v : p.variations) {
      entry.variations.push_back(holder_from(v, extra_for(available, {p.id, v.id})));
    }
    catalogue.products.push_back(std::move(entry));
  }
  if (auto code = sale.find("discount_code"); code != sale.end() && code->is_string()) {
    auto discount = db::find_discount_by_code(c, organization_id, code->get<std::string>());
    if (!discount) return std::unexpected(Failure::internal(discount.error()));
    // An unknown code is not an error here; `discounts` simply stays empty.
    if (*discount) {
      const auto& d = **discount;
      catalogue.discounts.push_back({d.id, d.code, d.type, d.percentage, d.product_id});
    }
  }
  return catalogue;
}

Quantities quantities_of(const std::vector<db::TransactionItem>& items) {
  Quantities out;
  // A missing key starts at 0, so lines of 2 and 3 pieces of the same holder add up to 5.
  for (const auto& item : items) out[{item.product_id, item.product_variation_id}] += item.quantity;
  return out;
}

Quantities quantities_of(const PricedSale& sale) { return sale.taken; }

std::vector<db::TransactionItem> stored_items(const PricedSale& sale) {
  std::vector<db::TransactionItem> items;
  for (const auto& line : sale.items) {
    // The id is 0 because the database assigns it on insert.
    items.push_back(db::TransactionItem{0, line.product_id, line.product_variation_id,
                                        line.quantity, line.price, line.cost, line.product_name,
                                        line.variation_name, line.variation_description});
  }
  return items;
}

}  // namespace tavelo::domain
