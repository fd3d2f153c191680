/*
 * Gathers one store's figures and stock from the database and renders them as JSON with Indonesian
 * names. Reading goes step by step over one connection, and the first failed query ends it with
 * that error, so a partly filled digest is never returned. The list of days is built before the
 * figures are queried, because its first and last entries set the query's bounds. Rendering uses
 * only the finished digest and needs no database.
 */
#include "ai/store_digest.hpp"

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "db/organizations_store.hpp"
#include "domain/numbers.hpp"

namespace tavelo::ai {
namespace {

std::string utc_day(SystemTime when) { return iso_utc(when).substr(0, 10); }

db::Stored<std::vector<ProductStock>> product_stock(db::Connection& c,
                                                    const std::string& organization_id) {
  // The id breaks ties between equal names, so the order, and with it the cut made in digest_text,
  // stays the same from call to call.
  auto rows = c.query(
      "SELECT id, name, stock, price FROM products WHERE organization_id = ? ORDER BY name, id",
      {organization_id});
  if (!rows) return std::unexpected(rows.error());
  std::vector<ProductStock> products;
  for (const auto& r : *rows) {
    products.push_back({r.integer("id"), r.text("name"), r.integer("stock"), r.real("price")});
  }
  return products;
}

}  // namespace

db::Stored<StoreDigest> read_store_digest(db::Connection& c, const std::string& organization_id,
                                          SystemTime now) {
  StoreDigest digest;
  auto organization = db::find_organization(c, organization_id);
  if (!organization) return std::unexpected(organization.error());
  // The outer result tells whether the query worked, the inner one whether a row was found. An
  // unknown organization is no error and leaves the name empty.
  digest.store_name = *organization ? (*organization)->name : "";
  digest.generated_at = iso_utc(now);
  // Counts down from 29 to 0 so that the oldest day comes first and today last: on 31 March the
  // list runs from 2 March to 31 March, 30 entries.
  for (int back = kDigestDays - 1; back >= 0; --back) {
    digest.days.push_back(utc_day(now - std::chrono::days(back)));
  }
  digest.period_start = digest.days.front();
  digest.period_end = digest.days.back();

  db::RecordFilter filter;
  filter.organization_id = organization_id;
  // The bounds come from the day names, not from `now`, so the oldest day is counted from midnight
  // and not from the current hour.
  filter.start = digest.period_start + "T00:00:00.000Z";
  filter.end = digest.period_end + "T23:59:59.999Z";
  // The digest counts whole UTC days, so its days are placed at offset 0.
  auto figures = db::store_figures(c, filter, 0);
  if (!figures) return std::unexpected(figures.error());
  digest.figures = std::move(*figures);
  auto products = product_stock(c, organization_id);
  if (!products) return std::unexpected(products.error());
  digest.products = std::move(*products);
  return digest;
}

std::string digest_text(const StoreDigest& digest) {
  using domain::canonical_number;
  using nlohmann::json;
  const auto& f = digest.figures;
  json days = json::array();
  for (const auto& day : f.days) {
    days.push_back({{"tanggal", day.date},
                    {"omzet", canonical_number(day.revenue)},
                    {"laba", canonical_number(day.profit)},
                    {"pengeluaran", canonical_number(day.expenses)}});
  }
  json sold = json::array();
  for (const auto& p : f.products) {
    // Keeps the first 20 in the order in which the figures list them. The totals further down come
    // from the figures themselves, so this cut does not change them.
    if (sold.size() == 20) break;
    sold.push_back({{"produk", p.product_name},
                    {"terjual", p.quantity_sold},
                    {"omzet", canonical_number(p.total_revenue)}});
  }
  json stock = json::array();
  for (const auto& p : digest.products) {
    // The products are sorted by name, so a store with 250 of them shows the first 200 by name.
    // The full count is still sent as "jumlah_produk", which shows that the list was cut.
    if (stock.size() == 200) break;
    stock.push_back({{"produk", p.name}, {"stok", p.stock}, {"harga", canonical_number(p.price)}});
  }
  json out = {{"toko", digest.store_name},
              {"periode", {{"mulai", digest.period_start}, {"sampai", digest.period_end}}},
              {"jumlah_transaksi", f.sales},
              {"total_omzet", canonical_number(f.revenue)},
              {"total_laba", canonical_number(f.profit)},
              {"total_pengeluaran", canonical_number(f.expenses)},
              {"per_hari", std::move(days)},
              {"penjualan_per_produk", std::move(sold)},
              {"stok_produk", std::move(stock)},
              {"jumlah_produk", digest.products.size()}};
  // A stored name with invalid UTF-8 gets replacement characters; the default handler would throw
  // and lose the whole digest.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace tavelo::ai
