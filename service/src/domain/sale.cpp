/*
 * Records, prices, loads and voids sales. record_sale checks the body, takes a fingerprint of the
 * cart and opens a write transaction in which `record` prices the cart, inserts the sale and then
 * takes the stock. The insert comes before the stock change because the movements carry the new
 * sale's id. An idempotency key ties a repeated request to the sale it already made, and the
 * fingerprint tells a true repeat from another cart under the same key. void_sale goes the other
 * way: it returns the pieces and marks the sale in one transaction.
 */
#include "domain/sale.hpp"

#include "clock.hpp"
#include "db/organizations_store.hpp"
#include "db/store_turn.hpp"
#include "domain/catalogue.hpp"
#include "domain/idempotency.hpp"
#include "domain/iso_time.hpp"
#include "domain/pricing.hpp"
#include "domain/stock.hpp"

namespace tavelo::domain {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxItems = 500;
// This and the other text limits here are compared with std::string::size, so they count bytes,
// not characters.
constexpr std::size_t kMaxKeyLength = 200;
constexpr std::size_t kMaxReasonLength = 500;
constexpr const char* kKeyReused = "ID checkout sudah dipakai untuk keranjang berbeda.";

// Text made only of whitespace gives an empty string. For two spaces followed by "ab" and a space,
// first is 2 and last is 3, so two characters are kept.
std::string trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// An absent or null key means the request asked for no protection against repeats. An empty key is
// refused and not treated as absent.
Outcome<std::optional<std::string>> read_key(const Json& body) {
  auto it = body.find("idempotency_key");
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string() || it->get<std::string>().empty() ||
      it->get<std::string>().size() > kMaxKeyLength) {
    return std::unexpected(Failure::invalid("ID checkout tidak valid."));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

// Checks only size and type, before any database work. `items` that is missing or not an array
// passes here and is left to pricing.
Outcome<void> check_shape(const Json& body) {
  if (auto items = body.find("items");
      items != body.end() && items->is_array() && items->size() > kMaxItems) {
    return std::unexpected(Failure::invalid("Terlalu banyak barang dalam satu transaksi."));
  }
  if (auto code = body.find("discount_code");
      code != body.end() && !code->is_null() &&
      (!code->is_string() || code->get<std::string>().size() > 100)) {
    return std::unexpected(Failure::invalid("Kode diskon tidak valid."));
  }
  if (auto receipt = body.find("offline_receipt");
      receipt != body.end() && !receipt->is_null() && !receipt->is_object()) {
    return std::unexpected(Failure::invalid("Struk offline tidak valid."));
  }
  return {};
}

// The sale already recorded under `key`, when there is one: the answer to a repeat of its
// request, or a refusal when the key came with another cart.
Outcome<std::optional<RecordedSale>> earlier_sale(db::Connection& c, const Actor& actor,
                                                  const std::string& key, const Json& fingerprint) {
  // Three results are possible: nothing when the key is unused, the stored sale marked as repeated
  // when the carts agree, and a conflict when they differ.
  auto earlier = db::find_transaction_by_key(c, actor.organization_id, key);
  if (!earlier) return std::unexpected(Failure::internal(earlier.error()));
  if (!*earlier) return std::optional<RecordedSale>{};
  // Parsing with exceptions turned off yields a discarded value for broken text instead of
  // throwing. A sale stored without a fingerprint is compared as JSON null.
  auto stored = Json::parse((*earlier)->request_fingerprint.value_or("null"), nullptr, false);
  if (!same_sale(stored, fingerprint)) return std::unexpected(Failure::conflict(kKeyReused));
  return std::optional<RecordedSale>{RecordedSale{std::move(**earlier), true}};
}

// A sale that cannot be made may have lost its store since the request's access check: then
// the store is not found, whatever else failed.
Outcome<void> store_still_there(db::Connection& c, const Actor& actor) {
  auto found = db::find_organization(c, actor.organization_id);
  if (!found) return std::unexpected(Failure::internal(found.error()));
  if (!*found) return std::unexpected(Failure::not_found("Toko tidak ditemukan."));
  return {};
}

// A repeated key is looked for only when the new sale cannot be made: when pricing fails (its
// first request may have taken the last pieces) or when the insert finds the key taken. A new
// sale, by far the most common, pays no lookup.
Outcome<RecordedSale> record(db::Connection& c, const Actor& actor, const Json& body,
                             const std::optional<std::string>& key, const Json& fingerprint,
                             const std::optional<std::string>& created_at,
                             const std::optional<std::string>& payment_method) {
  // A sale the device made offline is a fact: its goods left the shop even when another till
  // sold the last pieces meanwhile, and refusing it would block the device's queue.
  auto receipt = body.find("offline_receipt");
  // An offline receipt changes two things below: pricing accepts a short stock, and the stock is
  // taken by take_offline_sale instead of take_sold_stock.
  bool made_offline = receipt != body.end() && receipt->is_object();
  auto priced = quote_sale(c, actor.organization_id, body,
                           made_offline ? StockCheck::allow_short : StockCheck::refuse_short);
  // The order of answers matters: a missing store comes first, then an earlier sale under the key,
  // and only then the pricing error. Say one piece is left, the first request sells it and its
  // answer is lost. The repeat finds stock 0 and fails pricing, but must still receive the sale
  // that was stored.
  if (!priced) {
    if (auto here = store_still_there(c, actor); !here) return std::unexpected(here.error());
    if (!key) return std::unexpected(priced.error());
    auto earlier = earlier_sale(c, actor, *key, fingerprint);
    if (!earlier) return std::unexpected(earlier.error());
    if (*earlier) return std::move(**earlier);
    return std::unexpected(priced.error());
  }

  db::Transaction sale;
  sale.organization_id = actor.organization_id;
  sale.total_amount = priced->total_amount;
  sale.profit = priced->profit;
  sale.discount = priced->discount;
  sale.payment_method = payment_method;
  // A request without a time is stamped with the service's clock.
  sale.created_at = created_at.value_or(now_iso_utc());
  sale.recorded_by = actor.user_id;
  sale.idempotency_key = key;
  // Kept with the sale so that a later request with the same key can be compared with this cart.
  sale.request_fingerprint = fingerprint.dump();
  if (made_offline) sale.offline_receipt = receipt->dump();
  sale.items = stored_items(*priced);
  auto stored = db::insert_transaction(c, std::move(sale));
  if (!stored) {
    if (auto here = store_still_there(c, actor); !here) return std::unexpected(here.error());
    return std::unexpected(Failure::internal(stored.error()));
  }
  // An insert that succeeds but returns no sale means the key was already taken. No stock has been
  // touched at this point, so the earlier sale can be answered directly.
  if (!*stored) {
    auto earlier = earlier_sale(c, actor, key.value_or(""), fingerprint);
    if (!earlier) return std::unexpected(earlier.error());
    if (*earlier) return std::move(**earlier);
    return std::unexpected(Failure::internal("a sale's key was taken, yet no sale has it"));
  }
  const auto id = (*stored)->id;
  // From here the sale is already inserted, so a stock failure has to be returned as an error for
  // the surrounding transaction to undo the insert as well. The online path reuses the stock read
  // during pricing, while the offline path reads it again for each holder.
  if (made_offline) {
    if (auto moved = take_offline_sale(c, actor, priced->taken, id); !moved) {
      return std::unexpected(moved.error());
    }
  } else {
    MovementNote note{"sale", "Penjualan #" + std::to_string(id), id};
    if (auto moved = take_sold_stock(c, actor, priced->taken, priced->stock, note); !moved) {
      return std::unexpected(moved.error());
    }
  }
  return RecordedSale{std::move(**stored), false};
}

}  // namespace

// A string that can't be normalised falls through to the same refusal as a value that is not a
// string.
Outcome<std::optional<std::string>> read_sale_time(const Json& body) {
  auto it = body.find("created_at");
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (it->is_string()) {
    if (auto normal = normalized_iso_time(it->get<std::string>())) return normal;
  }
  return std::unexpected(Failure::invalid("Waktu transaksi tidak valid."));
}

Outcome<std::optional<std::string>> read_payment_method(const Json& body) {
  auto it = body.find("payment_method");
  if (it == body.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string() || it->get<std::string>().size() > 50) {
    return std::unexpected(Failure::invalid("Metode pembayaran tidak valid."));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

// Works on the caller's connection, so `record` gets prices and stock from the same transaction in
// which it then stores the sale.
Outcome<PricedSale> quote_sale(db::Connection& c, const std::string& organization_id,
                               const Json& body, StockCheck stock_check) {
  auto catalogue = load_catalogue(c, organization_id, body);
  if (!catalogue) return std::unexpected(catalogue.error());
  auto priced = price_sale(*catalogue, body, stock_check);
  if (!priced) {
    // Only a short stock is a conflict, since the same cart could succeed after a restock; other
    // faults lie in the request itself.
    auto kind = priced.error().fault == PricingFault::insufficient_stock ? Failure::Kind::conflict
                                                                         : Failure::Kind::invalid;
    return std::unexpected(Failure{kind, service_message(priced.error())});
  }
  return std::move(*priced);
}

// The lookup takes the store's id along with the sale's id, so a sale must be found under that
// store to be returned.
Outcome<db::Transaction> load_sale(db::Connection& c, const std::string& organization_id,
                                   std::int64_t id) {
  auto found = db::find_transaction(c, organization_id, id);
  if (!found) return std::unexpected(Failure::internal(found.error()));
  if (!*found) return std::unexpected(Failure::not_found("Transaksi tidak ditemukan."));
  return std::move(**found);
}

// All body checks run before the transaction opens, so a malformed request never starts a write.
// The fingerprint uses the normalised time, so two spellings that normalise to the same time don't
// make a repeat look like a different cart.
Outcome<RecordedSale> record_sale(db::Database& db, const Actor& actor, const Json& body) {
  auto key = read_key(body);
  if (!key) return std::unexpected(key.error());
  if (auto shape = check_shape(body); !shape) return std::unexpected(shape.error());
  auto created_at = read_sale_time(body);
  if (!created_at) return std::unexpected(created_at.error());
  auto payment_method = read_payment_method(body);
  if (!payment_method) return std::unexpected(payment_method.error());
  auto fingerprint = sale_fingerprint(body, *created_at);
  return db::transact_in_store(
      db, actor.organization_id, db::Access::write, [&](db::Connection& c) {
        return record(c, actor, body, *key, fingerprint, *created_at, *payment_method);
      });
}

Outcome<db::Transaction> void_sale(db::Database& db, const Actor& actor, std::int64_t id,
                                   const Json& body) {
  auto given = body.find("reason");
  // A missing reason or one that is not a string becomes empty and fails the length check below.
  // Trimming first means that spaces can't make up the five bytes.
  std::string reason =
      given != body.end() && given->is_string() ? trim(given->get<std::string>()) : std::string{};
  if (reason.size() < 5) {
    return std::unexpected(Failure::invalid("Alasan pembatalan minimal 5 karakter."));
  }
  if (reason.size() > kMaxReasonLength) {
    return std::unexpected(Failure::invalid("Alasan pembatalan terlalu panjang."));
  }
  return db::transact_in_store(
      db, actor.organization_id, db::Access::write,
      [&](db::Connection& c) -> Outcome<db::Transaction> {
        auto sale = load_sale(c, actor.organization_id, id);
        if (!sale) return sale;
        // Checked inside the write transaction that also returns the stock, so a second void is
        // refused before the pieces could be given back twice.
        if (sale->voided_at)
          return std::unexpected(Failure::conflict("Transaksi sudah dibatalkan."));
        MovementNote note{"void", "Pembatalan transaksi #" + std::to_string(id) + ": " + reason,
                          id};
        // The item quantities are passed as positive changes: voiding a sale of 3 pieces raises a
        // stock of 4 to 7. Products deleted since the sale are skipped by move_stock and don't
        // block the void.
        if (auto moved = move_stock(c, actor, quantities_of(sale->items), note); !moved) {
          return std::unexpected(moved.error());
        }
        sale->voided_at = now_iso_utc();
        sale->void_reason = reason;
        sale->voided_by = actor.user_id;
        if (auto done = db::mark_transaction_voided(c, *sale); !done) {
          return std::unexpected(Failure::internal(done.error()));
        }
        // Reads the sale again so that the answer is what the database now holds.
        return load_sale(c, actor.organization_id, id);
      });
}

}  // namespace tavelo::domain
