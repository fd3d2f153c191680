/*
 * Turns raw JSON blocks cut from a model's answer into drafts whose sale items name products of
 * the store digest or none. Blocks are parsed into one list, the list is normalised, then unknown
 * product ids are cleared. The clearing step reads members without type checks, so it must run
 * after normalise_drafts has fixed the shape.
 */
#include "ai/answer_drafts.hpp"

#include <algorithm>

#include "ai/draft_values.hpp"
#include "json_parse.hpp"

namespace tavelo::ai {
namespace {

using nlohmann::json;

bool store_has(const StoreDigest& digest, std::int64_t id) {
  return std::any_of(digest.products.begin(), digest.products.end(),
                     [id](const ProductStock& p) { return p.id == id; });
}

// A sale item may only point at a product of this store; the user picks one otherwise.
void clear_foreign_products(json& draft, const StoreDigest& digest) {
  if (draft["kind"] != "sale") return;
  for (auto& item : draft["values"]["items"]) {
    const auto& id = item["product_id"];
    // With products 3 and 7 in the digest, id 7 stays and id 9 becomes null.
    if (id.is_null() || store_has(digest, id.get<std::int64_t>())) continue;
    item["product_id"] = nullptr;
    // The variation goes with its product, so no item keeps a variation id without a product id.
    item["product_variation_id"] = nullptr;
  }
}

}  // namespace

json answer_drafts(const std::vector<std::string>& blocks, const StoreDigest& digest) {
  json entries = json::array();
  for (const auto& block : blocks) {
    // A block that does not parse uses up none of the kMaxDrafts entries that normalise_drafts
    // reads.
    if (auto entry = parse_json(block)) entries.push_back(std::move(*entry));
  }
  auto drafts = normalise_drafts(entries);
  for (auto& draft : drafts) clear_foreign_products(draft, digest);
  return drafts;
}

std::string draft_instructions() {
  return "Bila pengguna meminta mencatat data baru (misalnya dari foto struk atau file), "
         "usulkan paling banyak 10 draf. Tulis setiap draf sebagai blok tersendiri: baris "
         "[[draf]], lalu satu objek JSON, lalu baris [[/draf]]. Bentuk objeknya:\n"
         "- produk: {\"kind\":\"product\",\"values\":{\"name\":teks,\"price\":angka,"
         "\"cogs\":angka,\"stock\":bilangan bulat,\"description\":teks}}\n"
         "- pengeluaran: {\"kind\":\"expense\",\"values\":{\"description\":teks,"
         "\"amount\":angka,\"date\":\"YYYY-MM-DD\",\"category\":\"tagihan\"|\"operasional\"|"
         "\"pembelian\"|\"gaji\"|\"lainnya\",\"payment_method\":\"cash\"|\"qris\"|"
         "\"transfer\"|\"kartu\"}}\n"
         "- penjualan: {\"kind\":\"sale\",\"values\":{\"date\":\"YYYY-MM-DD\","
         "\"payment_method\":...,\"discount_amount\":angka,\"source_total\":angka total di "
         "struk,\"items\":[{\"name\":teks di struk,\"product_id\":id produk toko atau null,"
         "\"product_variation_id\":null,\"quantity\":bilangan bulat}]}} (1 sampai 30 item)\n"
         "Isi null atau \"\" untuk nilai yang tidak terbaca; jangan menebak. Pakai product_id "
         "hanya dari ringkasan data toko. Draf tidak tersimpan sampai pengguna memeriksa dan "
         "menyetujuinya; katakan itu dalam jawaban.";
}

}  // namespace tavelo::ai
