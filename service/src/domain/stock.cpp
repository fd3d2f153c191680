/*
 * Changes the stock of products and variations and writes a movement with the amounts before and
 * after. A holder is a product id with an optional variation id. move_stock applies signed
 * changes, take_sold_stock and take_offline_sale serve sales, and set_stock and adjust_stock turn
 * a wanted amount into a change for move_stock. The functions work on the caller's connection and
 * stop at the first error, when earlier holders may already have changed, so the caller's
 * transaction must then be rolled back.
 */
#include "domain/stock.hpp"

#include <algorithm>

#include "clock.hpp"
#include "db/products_store.hpp"
#include "db/stock_movements_store.hpp"
#include "domain/numbers.hpp"

namespace tavelo::domain {
namespace {

// Writes only the history entry. The caller must already have changed the stock and passes both
// amounts, since nothing is read here.
Outcome<void> record(db::Connection& c, const Actor& actor, const HolderKey& holder,
                     std::int64_t before, std::int64_t after, const MovementNote& note) {
  db::StockMovement movement;
  movement.organization_id = actor.organization_id;
  movement.product_id = holder.first;
  movement.product_variation_id = holder.second;
  movement.kind = note.kind;
  movement.stock_before = before;
  movement.stock_after = after;
  movement.reason = note.reason;
  movement.transaction_id = note.transaction_id;
  movement.created_by = actor.user_id;
  movement.created_at = now_iso_utc();
  if (auto done = db::insert_stock_movement(c, movement); !done) {
    return std::unexpected(Failure::internal(done.error()));
  }
  return {};
}

}  // namespace

// A positive change gives pieces back and a negative one takes them. The database calls receive no
// store id, so the holders must already be known to belong to the actor's store.
Outcome<void> move_stock(db::Connection& c, const Actor& actor, const Quantities& changes,
                         const MovementNote& note) {
  for (const auto& [holder, delta] : changes) {
    // A zero change would leave a movement in which nothing moved.
    if (delta == 0) continue;
    auto after = db::move_holder_stock(c, holder.first, holder.second, delta);
    if (!after) return std::unexpected(Failure::internal(after.error()));
    if (!*after) {
      // Nothing moved: the holder is gone, or it has too little.
      auto stock = db::holder_stock(c, holder.first, holder.second);
      if (!stock) return std::unexpected(Failure::internal(stock.error()));
      // The holder exists, so the move was refused for lack of pieces.
      if (*stock) return std::unexpected(Failure::conflict("Stok produk tidak cukup."));
      // Pieces returned to a deleted product have nowhere to go, so they are skipped without a
      // movement. Taking from a deleted product is an error.
      if (delta > 0) continue;
      return std::unexpected(Failure::invalid("Produk tidak ditemukan."));
    }
    // The amount before is worked out from the result: 7 left after a change of -3 means there
    // were 10.
    if (auto noted = record(c, actor, holder, **after - delta, **after, note); !noted) {
      return noted;
    }
  }
  return {};
}

// Needs `stock` to hold the amounts read in this same transaction, because the movements are
// written from it without another read. With 10 read and 3 sold, the movement says 10 to 7.
Outcome<void> take_sold_stock(db::Connection& c, const Actor& actor, const Quantities& sold,
                              const Quantities& stock, const MovementNote& note) {
  for (const auto& [holder, quantity] : sold) {
    auto before = stock.find(holder);
    // A sold holder that was never read has no known starting amount, so the sale stops here
    // instead of recording a made-up movement.
    if (before == stock.end()) return std::unexpected(Failure::internal("sold from unread stock"));
    auto changed = db::change_holder_stock(c, holder.first, holder.second, -quantity);
    if (!changed) return std::unexpected(Failure::internal(changed.error()));
    if (auto noted = record(c, actor, holder, before->second, before->second - quantity, note);
        !noted) {
      return noted;
    }
  }
  return {};
}

// Accepts a sale larger than the stock, since the goods have already left the shop. Stock stops at
// 0 and the shortage is written in the movement's reason. With 2 in stock and 5 sold, 2 are taken,
// the movement says 2 to 0 and the reason names the missing 3.
Outcome<void> take_offline_sale(db::Connection& c, const Actor& actor, const Quantities& sold,
                                std::int64_t transaction_id) {
  const auto sale = std::to_string(transaction_id);
  for (const auto& [holder, quantity] : sold) {
    auto before = db::holder_stock(c, holder.first, holder.second);
    if (!before) return std::unexpected(Failure::internal(before.error()));
    if (!*before) return std::unexpected(Failure::invalid("Produk tidak ditemukan."));
    auto short_by = std::max<std::int64_t>(0, quantity - **before);
    if (short_by == 0) {
      // With enough stock this is an ordinary sale, and move_stock writes the movement itself.
      if (auto moved = move_stock(c, actor, {{holder, -quantity}},
                                  MovementNote{"sale", "Penjualan #" + sale, transaction_id});
          !moved) {
        return moved;
      }
      continue;
    }
    // With a stock of 0 there is nothing to take, yet the movement below is still written, as 0 to
    // 0, so the shortage leaves a trace.
    if (**before > 0) {
      auto moved = db::move_holder_stock(c, holder.first, holder.second, -**before);
      if (!moved) return std::unexpected(Failure::internal(moved.error()));
      // The amount taken is exactly what was just read, so a refusal means the stock changed in
      // between.
      if (!*moved) return std::unexpected(Failure::internal("stock changed inside a sale"));
    }
    MovementNote note{"sale",
                      "Penjualan offline #" + sale + " melebihi stok sebanyak " +
                          std::to_string(short_by) + " (terjual " + std::to_string(quantity) +
                          ", stok " + std::to_string(**before) + ")",
                      transaction_id};
    if (auto noted = record(c, actor, holder, **before, 0, note); !noted) return noted;
  }
  return {};
}

// Gives the changes that turn one set of sold quantities into another, with the sign move_stock
// expects. If 3 were sold before and 5 after, the change is -2. A holder found only in `after`
// starts from 0 and comes out negative, and one found only in `before` gets all its pieces back.
// Unchanged holders stay in as 0, which move_stock skips.
Quantities stock_difference(const Quantities& before, const Quantities& after) {
  Quantities changes = before;
  for (const auto& [holder, quantity] : after) changes[holder] -= quantity;
  return changes;
}

Outcome<void> set_stock(db::Connection& c, const Actor& actor, const HolderKey& holder,
                        std::int64_t new_stock, const MovementNote& note) {
  auto before = db::holder_stock(c, holder.first, holder.second);
  if (!before) return std::unexpected(Failure::internal(before.error()));
  if (!*before) return std::unexpected(Failure::not_found("Produk tidak ditemukan."));
  // Setting the amount already held is a success that leaves no movement.
  if (**before == new_stock) return {};
  // Turns the target into a change: 12 wanted with 10 in stock is +2.
  return move_stock(c, actor, {{holder, new_stock - **before}}, note);
}

}  // namespace tavelo::domain

namespace tavelo::domain {

// Sets a counted stock by hand and requires a reason. The body is checked in full before the first
// query, so bad input costs no database work.
Outcome<void> adjust_stock(db::Connection& c, const Actor& actor, const nlohmann::json& body) {
  auto product_id = body.contains("product_id") ? whole_number(body["product_id"])
                                                : std::optional<std::int64_t>{};
  if (!product_id) return std::unexpected(Failure::invalid("Produk tidak ditemukan."));
  std::optional<std::int64_t> variation_id;
  if (body.contains("product_variation_id") && !body["product_variation_id"].is_null()) {
    // A variation id that is present but unreadable is refused; ignoring it would aim the change
    // at the product itself.
    variation_id = whole_number(body["product_variation_id"]);
    if (!variation_id) return std::unexpected(Failure::invalid("Pilih variasi produk yang valid."));
  }
  auto new_stock =
      body.contains("new_stock") ? whole_number(body["new_stock"]) : std::optional<std::int64_t>{};
  if (!new_stock || *new_stock < 0 || *new_stock > kMaxCount) {
    return std::unexpected(Failure::invalid("Stok tidak valid."));
  }
  std::string reason;
  if (body.contains("reason") && body["reason"].is_string()) {
    reason = body["reason"].get<std::string>();
    auto first = reason.find_first_not_of(" \t\r\n");
    reason = first == std::string::npos
                 ? std::string{}
                 : reason.substr(first, reason.find_last_not_of(" \t\r\n") - first + 1);
  }
  // Measured in bytes after trimming, so blanks alone don't count as a reason.
  if (reason.size() < 5) {
    return std::unexpected(Failure::invalid("Isi alasan penyesuaian stok minimal 5 karakter."));
  }
  if (reason.size() > 500) {
    return std::unexpected(Failure::invalid("Alasan penyesuaian stok terlalu panjang."));
  }
  // This lookup ties the product to the actor's store; set_stock passes no store id to its queries
  // and can't check that itself.
  auto product = db::find_product(c, actor.organization_id, *product_id);
  if (!product) return std::unexpected(Failure::internal(product.error()));
  if (!*product) return std::unexpected(Failure::not_found("Produk tidak ditemukan."));
  // A product with variations can't be adjusted as a whole, so the request must name one of them.
  if (!variation_id && !(*product)->variations.empty()) {
    return std::unexpected(Failure::invalid("Pilih variasi produk yang valid."));
  }
  auto result = set_stock(c, actor, {*product_id, variation_id}, *new_stock,
                          MovementNote{"adjustment", reason, std::nullopt});
  // The product was found just above, so a missing holder here means the variation is wrong, and
  // the answer says so instead of reporting the product as not found.
  if (!result && result.error().kind == Failure::Kind::not_found && variation_id) {
    return std::unexpected(Failure::invalid("Pilih variasi produk yang valid."));
  }
  return result;
}

}  // namespace tavelo::domain
