#pragma once

// Every change of a stock goes through here, so that each one leaves a movement with its
// reason, time and author, and no stock ever goes below zero.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/database.hpp"
#include "domain/failure.hpp"
#include "domain/pricing.hpp"

namespace tavelo::domain {

struct MovementNote {
  std::string kind;  // "sale", "void", "correction" or "adjustment"
  std::string reason;
  std::optional<std::int64_t> transaction_id;
};

// Pieces per stock holder.
using Quantities = std::map<HolderKey, std::int64_t>;

// Adds `changes` (negative to take) to the holders' stocks. Taking more than a holder has
// fails as a conflict; giving back to a holder that no longer exists is skipped.
Outcome<void> move_stock(db::Connection& c, const Actor& actor, const Quantities& changes,
                         const MovementNote& note);

// Takes the pieces of a sale the device made offline (`sold`, pieces per holder): the goods
// have left the shop, so a holder that has fewer is not refused but taken to 0, and its
// movement says by how much the sale exceeded the stock.
// Takes a sale's pieces from holders whose stock the same transaction read and found enough
// (`stock`, by holder), without waiting for storage's answers.
Outcome<void> take_sold_stock(db::Connection& c, const Actor& actor, const Quantities& sold,
                              const Quantities& stock, const MovementNote& note);
Outcome<void> take_offline_sale(db::Connection& c, const Actor& actor, const Quantities& sold,
                                std::int64_t transaction_id);

// What to add to each holder when a sale holding `before` comes to hold `after`.
Quantities stock_difference(const Quantities& before, const Quantities& after);

// Sets a holder's stock to `new_stock` (an adjustment); unknown holders are not found.
Outcome<void> set_stock(db::Connection& c, const Actor& actor, const HolderKey& holder,
                        std::int64_t new_stock, const MovementNote& note);

// A stock correction as the products screen sends it: `product_id`, optional
// `product_variation_id`, `new_stock` and `reason` (at least 5 characters).
Outcome<void> adjust_stock(db::Connection& c, const Actor& actor, const nlohmann::json& body);

}  // namespace tavelo::domain
