/*
 * Turns a store digest into chart JSON for ids taken from a fixed vocabulary. store_charts filters
 * the requested ids and calls store_chart, which dispatches to one builder per id; the builder
 * gathers labels and values and hands them to chart, so the results share one shape. Builders that
 * depend on a product list return nullopt when it gives them nothing to draw. An id appears in
 * three places that must agree: kKinds, the dispatch and the builder's own call to chart.
 */
#include "ai/answer_charts.hpp"

#include <algorithm>
#include <map>

#include "domain/numbers.hpp"
#include "text.hpp"

namespace tavelo::ai {
namespace {

using domain::canonical_number;
using nlohmann::json;

constexpr std::size_t kMaxCharts = 2;
constexpr std::size_t kMaxBars = 10;
constexpr std::size_t kMaxLabel = 200;

struct ChartKind {
  const char* id;
  const char* about;  // for the model
};

constexpr ChartKind kKinds[] = {
    {"sales_trend", "omzet dan laba harian 30 hari terakhir (grafik garis)"},
    {"financial_summary", "omzet, laba, dan pengeluaran 30 hari terakhir (grafik batang)"},
    {"top_products", "produk dengan omzet tertinggi 30 hari terakhir (grafik batang)"},
    {"inventory_status", "jumlah produk tersedia, menipis, dan habis (grafik donat)"},
    {"low_stock", "produk yang stoknya menipis atau habis (grafik batang)"},
};

// Each series must hold one value per label in the same order, because the two are matched only by
// position.
json chart(const char* id, const char* type, const char* unit, const std::string& title,
           const std::string& description, std::vector<std::string> labels, json series) {
  // The labels were taken by value, so replacing an empty one with "-" or shortening it leaves the
  // digest untouched.
  for (auto& label : labels) label = utf8_prefix_bytes(label.empty() ? "-" : label, kMaxLabel);
  return {{"id", id},
          {"type", type},
          {"unit", unit},
          {"title", title},
          {"description", description},
          {"note", ""},
          {"labels", labels},
          {"series", std::move(series)}};
}

// The digest's days set the axis and figures are looked up by date, so a day without figures shows
// 0 instead of vanishing. With days 1, 2 and 3 and figures for 1 and 3, revenue reads r1, 0, r3.
std::optional<json> sales_trend(const StoreDigest& d) {
  // Holds pointers into the digest, so the map must not outlive it.
  std::map<std::string, const db::DayFigures*> by_day;
  for (const auto& day : d.figures.days) by_day[day.date] = &day;
  json revenue = json::array();
  json profit = json::array();
  for (const auto& day : d.days) {
    auto it = by_day.find(day);
    revenue.push_back(canonical_number(it == by_day.end() ? 0 : it->second->revenue));
    profit.push_back(canonical_number(it == by_day.end() ? 0 : it->second->profit));
  }
  return chart("sales_trend", "line", "idr", "Tren penjualan 30 hari",
               "Omzet dan laba per hari dari transaksi toko", d.days,
               json::array({{{"name", "Omzet"}, {"values", revenue}},
                            {{"name", "Laba"}, {"values", profit}}}));
}

// Draws a chart even when all three totals are zero, unlike the product charts, which can return
// nullopt.
std::optional<json> financial_summary(const StoreDigest& d) {
  const auto& f = d.figures;
  return chart("financial_summary", "bar", "idr", "Ringkasan keuangan 30 hari",
               "Total omzet, laba, dan pengeluaran toko", {"Omzet", "Laba", "Pengeluaran"},
               json::array({{{"name", "Nilai"},
                             {"values",
                              {canonical_number(f.revenue), canonical_number(f.profit),
                               canonical_number(f.expenses)}}}}));
}

std::optional<json> top_products(const StoreDigest& d) {
  std::vector<std::string> labels;
  json values = json::array();
  for (const auto& p : d.figures.products) {
    // Keeps the first ten products in the digest's own order; nothing is sorted here.
    if (labels.size() == kMaxBars) break;
    labels.push_back(p.product_name);
    values.push_back(canonical_number(p.total_revenue));
  }
  if (labels.empty()) return std::nullopt;
  return chart("top_products", "bar", "idr", "Produk terlaris 30 hari",
               "Omzet per produk dari transaksi toko", labels,
               json::array({{{"name", "Omzet"}, {"values", values}}}));
}

std::optional<json> inventory_status(const StoreDigest& d) {
  std::int64_t available = 0, low = 0, out = 0;
  for (const auto& p : d.products) {
    // Zero and negative stock are caught first, so low means above zero and below kLowStockBelow.
    if (p.stock <= 0) {
      ++out;
    } else if (p.stock < kLowStockBelow) {
      ++low;
    } else {
      ++available;
    }
  }
  // Each product lands in exactly one count, so the sum is zero only for an empty product list.
  if (available + low + out == 0) return std::nullopt;
  return chart("inventory_status", "donut", "count", "Status stok produk",
               "Jumlah produk menurut status stok", {"Tersedia", "Stok Menipis", "Habis"},
               json::array({{{"name", "Produk"}, {"values", {available, low, out}}}}));
}

std::optional<json> low_stock(const StoreDigest& d) {
  std::vector<const ProductStock*> low;
  for (const auto& p : d.products) {
    // Sold-out products pass this test too, whereas inventory_status counts them apart.
    if (p.stock < kLowStockBelow) low.push_back(&p);
  }
  if (low.empty()) return std::nullopt;
  // Sorting must come before the cut, so that the ten kept are the lowest. Being stable, it leaves
  // products with equal stock in digest order.
  std::stable_sort(low.begin(), low.end(),
                   [](const auto* a, const auto* b) { return a->stock < b->stock; });
  if (low.size() > kMaxBars) low.resize(kMaxBars);
  std::vector<std::string> labels;
  json values = json::array();
  for (const auto* p : low) {
    labels.push_back(p->name);
    values.push_back(p->stock);
  }
  // The 10 in the description is plain text, so a change to kLowStockBelow must be repeated here.
  return chart("low_stock", "bar", "count", "Stok menipis",
               "Produk dengan stok di bawah 10, paling sedikit lebih dulu", labels,
               json::array({{{"name", "Stok"}, {"values", values}}}));
}

}  // namespace

bool is_chart_id(const std::string& id) {
  return std::any_of(std::begin(kKinds), std::end(kKinds),
                     [&](const ChartKind& k) { return id == k.id; });
}

std::optional<json> store_chart(const std::string& id, const StoreDigest& digest) {
  if (id == "sales_trend") return sales_trend(digest);
  if (id == "financial_summary") return financial_summary(digest);
  if (id == "top_products") return top_products(digest);
  if (id == "inventory_status") return inventory_status(digest);
  if (id == "low_stock") return low_stock(digest);
  // An unknown id gives the same answer as a chart without data, and store_charts skips both.
  return std::nullopt;
}

json store_charts(const std::vector<std::string>& ids, const StoreDigest& digest) {
  json charts = json::array();
  std::vector<std::string> used;
  for (const auto& id : ids) {
    // The limit counts charts drawn, not ids requested, so an id that yields nothing does not use
    // up a place.
    if (charts.size() == kMaxCharts) break;
    if (std::find(used.begin(), used.end(), id) != used.end()) continue;
    // Marked before drawing, so a repeated id is not tried again even if it drew nothing. For
    // sales_trend, sales_trend, an empty low_stock and financial_summary, the result is the first
    // and the last.
    used.push_back(id);
    if (auto drawn = store_chart(id, digest)) charts.push_back(std::move(*drawn));
  }
  return charts;
}

// Reads the same table as is_chart_id, so the ids offered to the model are exactly those that pass
// that check.
std::string chart_vocabulary_text() {
  std::string text;
  for (const auto& kind : kKinds) {
    text += "- ";
    text += kind.id;
    text += ": ";
    text += kind.about;
    text += "\n";
  }
  return text;
}

}  // namespace tavelo::ai
