#include "domain/correction.hpp"

#include "domain/catalogue.hpp"
#include "domain/pricing.hpp"
#include "domain/sale.hpp"
#include "domain/stock.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

Json stored_items_request(const store::Transaction& sale) {
  Json items = Json::array();
  for (const auto& item : sale.items) {
    Json line = {{"product_id", item.product_id}, {"quantity", item.quantity}};
    if (item.product_variation_id) line["product_variation_id"] = *item.product_variation_id;
    items.push_back(std::move(line));
  }
  return items;
}

}  // namespace

Outcome<store::Transaction> correct_sale(store::Database& db, const Actor& actor, std::int64_t id,
                                         const Json& body) {
  if (auto items = body.find("items");
      items != body.end() && items->is_array() && items->size() > 500) {
    return std::unexpected(Failure::invalid("Terlalu banyak barang dalam satu transaksi."));
  }
  auto created_at = read_sale_time(body);
  if (!created_at) return std::unexpected(created_at.error());
  auto payment_method = read_payment_method(body);
  if (!payment_method) return std::unexpected(payment_method.error());
  return store::transact(
      db, store::Access::write, [&](store::Connection& c) -> Outcome<store::Transaction> {
        auto sale = load_sale(c, actor.organization_id, id);
        if (!sale) return sale;
        if (sale->voided_at) {
          return std::unexpected(
              Failure::conflict("Transaksi yang sudah dibatalkan tidak dapat diubah."));
        }
        Json request = body;
        if (!request.contains("items")) request["items"] = stored_items_request(*sale);
        auto before = quantities_of(sale->items);
        auto catalogue = load_catalogue(c, actor.organization_id, request, before);
        if (!catalogue) return std::unexpected(catalogue.error());
        auto priced = price_sale(*catalogue, request);
        if (!priced) {
          auto kind = priced.error().fault == PricingFault::insufficient_stock
                          ? Failure::Kind::conflict
                          : Failure::Kind::invalid;
          return std::unexpected(Failure{kind, service_message(priced.error())});
        }
        MovementNote note{"correction", "Koreksi transaksi #" + std::to_string(id), id};
        auto changes = stock_difference(before, quantities_of(*priced));
        if (auto moved = move_stock(c, actor, changes, note); !moved) {
          return std::unexpected(moved.error());
        }
        sale->total_amount = priced->total_amount;
        sale->profit = priced->profit;
        sale->discount = priced->discount;
        if (body.contains("payment_method")) sale->payment_method = *payment_method;
        if (*created_at) sale->created_at = **created_at;
        sale->items = stored_items(*priced);
        if (auto done = store::update_transaction(c, *sale); !done) {
          return std::unexpected(Failure::internal(done.error()));
        }
        return load_sale(c, actor.organization_id, id);
      });
}

}  // namespace tavelo::domain
