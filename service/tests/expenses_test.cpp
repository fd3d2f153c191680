// Expenses against the real service: create, read, change, delete, and the refusals.

#include <gtest/gtest.h>

#include "store_suite.hpp"

namespace tavelo::testing {
namespace {

class Expenses : public StoreSuite<Expenses> {
 public:
  static constexpr const char* kHint = "pengeluaran";
};

// Amounts are rounded to two decimals, so 12.346 is stored as 12.35. Dates are turned into UTC:
// 07:00 at +07:00 comes back as 00:00 of the same day with a Z.
TEST_F(Expenses, LifecycleNormalisesAmountAndDate) {
  auto made = owner->post("/expenses", {{"amount", 12.346},
                                        {"description", "Plastik"},
                                        {"date", "2026-03-14T07:00:00+07:00"},
                                        {"category", "pembelian"},
                                        {"payment_method", "kartu"}});
  ASSERT_EQ(made.status, 201) << made.body.dump();
  auto id = made.body["id"].get<std::int64_t>();
  auto path = "/expenses/" + std::to_string(id);
  EXPECT_EQ(made.body["amount"], 12.35);
  EXPECT_EQ(made.body["date"], "2026-03-14T00:00:00.000Z");
  EXPECT_EQ(made.body["payment_method"], "kartu");

  // An empty patch is valid and leaves the fields as they were.
  auto unchanged = owner->patch(path, Json::object());
  EXPECT_EQ(unchanged.status, 200);
  EXPECT_EQ(unchanged.body["amount"], 12.35);
  EXPECT_EQ(unchanged.body["description"], "Plastik");

  // In a patch, null clears the description while a missing field keeps its value, which is why
  // category is still "pembelian" afterwards. A date without a time is taken as midnight UTC.
  auto changed =
      owner->patch(path, {{"amount", 15000}, {"description", nullptr}, {"date", "2026-03-15"}});
  ASSERT_EQ(changed.status, 200) << changed.body.dump();
  EXPECT_EQ(changed.body["amount"], 15000);
  EXPECT_EQ(changed.body["description"], nullptr);
  EXPECT_EQ(changed.body["date"], "2026-03-15T00:00:00.000Z");
  EXPECT_EQ(changed.body["category"], "pembelian");
  EXPECT_EQ(owner->get(path).body, changed.body);

  // Zero is an accepted amount, and the amount alone is enough. The service fills in the date
  // itself, so only its UTC ending can be checked.
  auto minimal = owner->post("/expenses", {{"amount", 0}});
  ASSERT_EQ(minimal.status, 201);
  EXPECT_EQ(minimal.body["description"], nullptr);
  EXPECT_EQ(minimal.body["category"], nullptr);
  EXPECT_TRUE(minimal.body["date"].get<std::string>().ends_with("Z"));

  auto removed = owner->del(path);
  EXPECT_EQ(removed.status, 200);
  EXPECT_EQ(owner->get(path).status, 404);
  EXPECT_EQ(owner->del(path).body["error"], "Pengeluaran tidak ditemukan.");
}

TEST_F(Expenses, BadInputIsRefusedAndNothingIsStored) {
  struct Case {
    Json body;
    int status;
    std::string error;
  };
  const std::string money = "Nilai harga, biaya, atau diskon tidak valid.";
  // Other tests of the suite may have left expenses in the same store, so the count is compared
  // with this one instead of with zero.
  auto stored_before = owner->get("/expenses").body.size();
  // Each row is meant to fail for a single reason, and the message tells which check caught it.
  // The 101-character category is also not a known one, yet the answer is about its length, so
  // length is judged before the list of categories. "2026-02-30" has the right form but is no
  // calendar day, and "Tagihan" fails on a list where capital letters count.
  const std::vector<Case> cases = {
      {Json::object(), 400, "Jumlah pengeluaran wajib diisi."},
      {{{"amount", nullptr}}, 400, "Jumlah pengeluaran wajib diisi."},
      {{{"amount", -1}}, 400, money},
      {{{"amount", "100"}}, 400, money},
      {{{"amount", 100000000}}, 400, money},
      {{{"amount", 10}, {"date", "14/03/2026"}}, 400, "Tanggal tidak valid."},
      {{{"amount", 10}, {"date", 20260314}}, 400, "Tanggal tidak valid."},
      {{{"amount", 10}, {"date", "2026-02-30"}}, 400, "Tanggal tidak valid."},
      {{{"amount", 10}, {"description", 5}}, 400, "Deskripsi harus berupa teks."},
      {{{"amount", 10}, {"category", std::string(101, 'x')}}, 400, "Kategori terlalu panjang."},
      {{{"amount", 10}, {"payment_method", Json::array()}},
       400,
       "Metode pembayaran harus berupa teks."},
      {{{"amount", 10}, {"description", ""}}, 400, "Deskripsi wajib diisi."},
      {{{"amount", 10}, {"description", " \t "}}, 400, "Deskripsi wajib diisi."},
      {{{"amount", 10}, {"category", "hiburan"}}, 400, "Kategori tidak valid."},
      {{{"amount", 10}, {"category", "Tagihan"}}, 400, "Kategori tidak valid."},
      {{{"amount", 10}, {"payment_method", "emas"}}, 400, "Metode pembayaran tidak valid."},
      {{{"amount", 10}, {"payment_method", "transfer_bank"}},
       400,
       "Metode pembayaran tidak valid."},
      {{{"amount", 100.5}, {"date", "besok"}}, 400, "Tanggal tidak valid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.dump());
    auto answer = owner->post("/expenses", c.body);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body["error"], c.error);
  }
  EXPECT_EQ(owner->get("/expenses").body.size(), stored_before);

  auto made = owner->post("/expenses", {{"amount", 10}});
  auto path = "/expenses/" + std::to_string(made.body["id"].get<std::int64_t>());
  EXPECT_EQ(owner->patch(path, {{"amount", -5}}).status, 400);
  // Unlike the description, which null clears, the date cannot be emptied.
  EXPECT_EQ(owner->patch(path, {{"date", nullptr}}).status, 400);
  EXPECT_EQ(owner->patch(path, {{"description", "  "}}).status, 400);
  // The amount is valid and only the category is not. The read below still finds 10 and not 20, so
  // a patch is applied as a whole or not at all.
  EXPECT_EQ(owner->patch(path, {{"amount", 20}, {"category", "hiburan"}}).status, 400);
  EXPECT_EQ(owner->patch(path, {{"payment_method", "emas"}}).status, 400);
  auto kept = owner->get(path).body;
  EXPECT_EQ(kept["amount"], 10);
  EXPECT_EQ(kept["description"], nullptr);
  EXPECT_EQ(kept["category"], nullptr);

  // Sent through the plain HTTP client because the store client's post is given JSON values, and
  // this body must not be valid JSON.
  auto raw = service->api().Post("/expenses", bearer(owner->token(), owner->organization_id()),
                                 "{not json", "application/json");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 400);
  // Two MiB of spaces is no valid JSON either, but 413 instead of 400 shows that the size limit is
  // applied before the body is parsed.
  auto huge = service->api().Post("/expenses", bearer(owner->token(), owner->organization_id()),
                                  std::string(2 * 1024 * 1024, ' '), "application/json");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(owner->get("/expenses/999999").status, 404);
  // An expense of one store looks absent from another, with the same 404 as an id that does not
  // exist.
  EXPECT_EQ(owner->another_store("Toko lain").get(path).status, 404);
  // The token is valid but no organization is named, and the service answers 400 instead of
  // picking a store itself.
  EXPECT_EQ(service->api().Get("/expenses", bearer(owner->token()))->status, 400);
}

}  // namespace
}  // namespace tavelo::testing
