/*
 * Rewrites a stored sale within one store transaction and records what changed. Members that need
 * no database are read first, so a bad time, payment method or revision is refused before the
 * transaction begins. Inside it the sale is loaded, checked and priced again, stock moves by the
 * difference, and the row is updated and read back. The snapshots from before and after form one
 * history entry, and the count of entries is the revision that later callers are checked against.
 */
#include "domain/correction.hpp"

#include "clock.hpp"
#include "db/sale_corrections_store.hpp"
#include "db/store_turn.hpp"
#include "domain/catalogue.hpp"
#include "domain/numbers.hpp"
#include "domain/pricing.hpp"
#include "domain/sale.hpp"
#include "domain/stock.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

// Carries only ids and quantities, without the stored price or names, so kept items go through
// pricing in the same way as items from a client.
Json stored_items_request(const db::Transaction& sale) {
  Json items = Json::array();
  for (const auto& item : sale.items) {
    Json line = {{"product_id", item.product_id}, {"quantity", item.quantity}};
    if (item.product_variation_id) line["product_variation_id"] = *item.product_variation_id;
    items.push_back(std::move(line));
  }
  return items;
}

constexpr const char* kChangedMeanwhile =
    "Transaksi ini baru saja diubah oleh admin lain. Tutup lalu buka lagi untuk melihat "
    "perubahan terbarunya.";

// The `revision` member: absent (no check) or the whole number of corrections the caller saw.
Outcome<std::optional<std::int64_t>> read_revision(const Json& body) {
  auto it = body.find("revision");
  if (it == body.end() || it->is_null()) return std::optional<std::int64_t>{};
  auto revision = whole_number(*it);
  if (!revision || *revision < 0) {
    return std::unexpected(Failure::invalid("Versi transaksi tidak valid."));
  }
  return std::optional<std::int64_t>{*revision};
}

// The count must match exactly. A caller who saw 2 corrections passes while 2 are stored; once
// that correction adds its entry the count is 3, and another caller still sending 2 gets a
// conflict.
Outcome<void> check_revision(db::Connection& c, const Actor& actor, std::int64_t id,
                             std::optional<std::int64_t> seen) {
  if (!seen) return {};
  auto stored = db::count_sale_corrections(c, actor.organization_id, id);
  if (!stored) return std::unexpected(Failure::internal(stored.error()));
  if (*stored != *seen) return std::unexpected(Failure::conflict(kChangedMeanwhile));
  return {};
}

template <typename T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// Whole amounts become JSON integers, so 15000.0 and 15000 read alike when two snapshots are
// compared. Missing values are written as null, which keeps the same members in each snapshot.
Json correction_snapshot(const db::Transaction& sale) {
  Json items = Json::array();
  for (const auto& item : sale.items) {
    items.push_back({{"product_id", item.product_id},
                     {"product_variation_id", or_null(item.product_variation_id)},
                     {"product_name", item.product_name},
                     {"variation_name", or_null(item.variation_name)},
                     {"quantity", item.quantity},
                     {"price", canonical_number(item.price)}});
  }
  return {{"total_amount", canonical_number(sale.total_amount)},
          {"profit", sale.profit ? canonical_number(*sale.profit) : Json(nullptr)},
          {"discount", or_null(sale.discount)},
          {"payment_method", or_null(sale.payment_method)},
          {"created_at", sale.created_at},
          {"items", std::move(items)}};
}

Outcome<db::Transaction> correct_sale(db::Database& db, const Actor& actor, std::int64_t id,
                                      const Json& body) {
  // Limits the work before a transaction is opened. Exactly 500 items still pass, and an `items`
  // member that is not an array is not judged here.
  if (auto items = body.find("items");
      items != body.end() && items->is_array() && items->size() > 500) {
    return std::unexpected(Failure::invalid("Terlalu banyak barang dalam satu transaksi."));
  }
  auto created_at = read_sale_time(body);
  if (!created_at) return std::unexpected(created_at.error());
  auto payment_method = read_payment_method(body);
  if (!payment_method) return std::unexpected(payment_method.error());
  auto revision = read_revision(body);
  if (!revision) return std::unexpected(revision.error());
  return db::transact_in_store(
      db, actor.organization_id, db::Access::write,
      [&](db::Connection& c) -> Outcome<db::Transaction> {
        auto sale = load_sale(c, actor.organization_id, id);
        if (!sale) return sale;
        if (sale->voided_at) {
          return std::unexpected(
              Failure::conflict("Transaksi yang sudah dibatalkan tidak dapat diubah."));
        }
        // Checked in the same transaction that later writes the sale and its history entry, and
        // before any stock moves.
        if (auto current = check_revision(c, actor, id, *revision); !current) {
          return std::unexpected(current.error());
        }
        // Must be taken before the fields of `sale` are overwritten below, or the history would
        // show the new values on both sides.
        auto before_snapshot = correction_snapshot(*sale);
        Json request = body;
        // Works on a copy because `body` is const. Only an absent member is filled in; an explicit
        // null stays and goes to pricing as sent.
        if (!request.contains("items")) request["items"] = stored_items_request(*sale);
        // The old quantities serve twice: they let the sale's own pieces count as available in the
        // catalogue, and they are the base of the stock difference.
        auto before = quantities_of(sale->items);
        auto catalogue = load_catalogue(c, actor.organization_id, request, before);
        if (!catalogue) return std::unexpected(catalogue.error());
        auto priced = price_sale(*catalogue, request);
        if (!priced) {
          // Lack of stock depends on the store's present state, so it answers as a conflict (409);
          // other pricing faults lie in the request and answer as invalid (400).
          auto kind = priced.error().fault == PricingFault::insufficient_stock
                          ? Failure::Kind::conflict
                          : Failure::Kind::invalid;
          return std::unexpected(Failure{kind, service_message(priced.error())});
        }
        MovementNote note{"correction", "Koreksi transaksi #" + std::to_string(id), id};
        // Only the change moves: an item going from 3 to 5 pieces accounts for 2, not for 5 again.
        auto changes = stock_difference(before, quantities_of(*priced));
        if (auto moved = move_stock(c, actor, changes, note); !moved) {
          return std::unexpected(moved.error());
        }
        sale->total_amount = priced->total_amount;
        sale->profit = priced->profit;
        sale->discount = priced->discount;
        // Presence in the body decides here, so an absent member keeps the stored method. The
        // discount above has no such test and takes whatever pricing returned.
        if (body.contains("payment_method")) sale->payment_method = *payment_method;
        if (*created_at) sale->created_at = **created_at;
        sale->items = stored_items(*priced);
        if (auto done = db::update_transaction(c, *sale); !done) {
          return std::unexpected(Failure::internal(done.error()));
        }
        // Reads the row back so that the result and the history's `after` side show what was
        // stored, not the values held in memory.
        auto corrected = load_sale(c, actor.organization_id, id);
        if (!corrected) return corrected;
        db::SaleCorrection entry;
        entry.organization_id = actor.organization_id;
        entry.transaction_id = id;
        entry.corrected_by = actor.user_id;
        entry.corrected_at = now_iso_utc();
        entry.before = before_snapshot.dump();
        entry.after = correction_snapshot(*corrected).dump();
        if (auto kept = db::insert_sale_correction(c, entry); !kept) {
          return std::unexpected(Failure::internal(kept.error()));
        }
        return corrected;
      });
}

}  // namespace tavelo::domain
