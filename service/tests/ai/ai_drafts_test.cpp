// Records the assistant proposes, against the real service: the gateway hands out drafts with
// every value checked; a draft is priced from the store's own catalogue and becomes a record
// only with the confirmation, once per key, and only from the store's own products.

#include <gtest/gtest.h>

#include "ai/chat_stream.hpp"
#include "ai/fake_provider.hpp"

namespace tavelo::testing {
namespace {

// Shares one fake provider and one service process among the tests of a suite, which stay apart by
// each opening a StoreClient with its own name. The unique_ptrs are static, so a derived fixture
// uses the same two; GoogleTest tears one suite down before it sets up the next, so they are made
// afresh for it.
class AiDrafts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The provider has to exist first, since its address and certificate are arguments on the
    // service's command line.
    provider = std::make_unique<FakeProvider>();
    service = std::make_unique<ServiceProcess>(std::vector<std::string>{
        "--ai-test-provider", provider->address(), "--ai-test-ca", provider->certificate()});
  }
  static void TearDownTestSuite() {
    // Reverse order of the set-up: the service goes first, so it is no longer running when the
    // provider it calls stops.
    service.reset();
    provider.reset();
  }

  // Builds the body that preview and commit have in common. The default receipt becomes a JSON
  // null, so the member is sent even when there is nothing to return.
  static Json request(const StoreClient& store, const Json& draft, bool confirmed,
                      const std::string& key, const Json& receipt = nullptr) {
    return {{"organization_id", store.organization_id()},
            {"draft", draft},
            {"confirmed", confirmed},
            {"idempotency_key", key},
            {"receipt", receipt}};
  }

  // Counts the rows of one page of at most 100, which is exact here because a test stores no more
  // than one record per list. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value.
  static std::size_t count(const StoreClient& store, const std::string& list) {
    auto rows = store.get(list + "?offset=0&limit=100");
    EXPECT_EQ(rows.status, 200) << rows.body.dump();
    return rows.body.size();
  }

  // The draft names a product and a quantity but no unit price, so the service has to find the
  // price itself. The totals agree for 3 pieces at 15000: 45000 less the 5000 discount is the
  // 40000 in source_total. Other quantities leave source_total as it is.
  static Json sale_draft(std::int64_t product_id, std::int64_t quantity) {
    return {{"kind", "sale"},
            {"values",
             {{"date", "2026-03-05"},
              {"payment_method", "qris"},
              {"discount_amount", 5000},
              {"source_total", 40000},
              {"items",
               {{{"name", "Kopi susu"},
                 {"product_id", product_id},
                 {"product_variation_id", nullptr},
                 {"quantity", quantity}}}}}}};
  }

  static inline std::unique_ptr<FakeProvider> provider;
  static inline std::unique_ptr<ServiceProcess> service;
};

TEST_F(AiDrafts, TheGatewayHandsOutOnlyCheckedDraftsAndHidesTheirBlocks) {
  StoreClient store(*service, "draf-ai");
  auto reply =
      post_chat(*service, store,
                chat_question(store, "openai", provider->base_url("drafts"), kFakeProviderKey));
  ASSERT_EQ(reply.status, 200);
  // last() is null when the stream held no event, so this must stop the test before the
  // dereference below.
  ASSERT_NE(reply.last(), nullptr);
  const auto& done = *reply.last();
  ASSERT_EQ(done.value("type", ""), "done") << done.dump();
  const auto& result = done["result"];
  // The first and last lines of the fake answer. The four blocks between them are gone, the
  // unreadable one too, and a single line break is left where they stood.
  const std::string shown = "Saya membaca struknya.\nPeriksa draf sebelum disimpan.";
  EXPECT_EQ(result["message"], shown);
  // The provider sends the answer in pieces of seven bytes, so the block markers arrive split. The
  // deltas, once resets are applied, must still add up to the final message.
  EXPECT_EQ(reply.streamed_text(), shown);
  // The fake asks the provider only once; the instructions name the block form.
  auto seen = provider->last_request();
  ASSERT_TRUE(seen);
  // The question itself does not contain this marker, so it can only have come from the service's
  // own instructions.
  EXPECT_NE(seen->body.find("[[draf]]"), std::string::npos);

  // Three drafts from four blocks, as the one that is not JSON yields none. A value that fails its
  // check is emptied and the rest of the draft kept: product 987654, quantity 2.5 and price
  // 1000000000001 become null, while the day 2026-02-30 and the payment method "tunai" become "".
  // Names are trimmed, and members the provider left out, such as product_variation_id, are filled
  // in.
  auto expected = Json::parse(R"([
    {"kind": "sale", "values": {"date": "2026-03-05", "payment_method": "qris",
      "discount_amount": 0, "source_total": 45000, "items": [
        {"name": "Kopi susu", "product_id": null, "product_variation_id": null, "quantity": 3},
        {"name": "Roti", "product_id": null, "product_variation_id": null, "quantity": null}]}},
    {"kind": "expense", "values": {"description": "Listrik", "amount": 250000, "date": "",
      "category": "tagihan", "payment_method": ""}},
    {"kind": "product", "values": {"name": "Gula", "price": null, "cogs": 9000, "stock": 4,
      "description": ""}}
  ])");
  EXPECT_EQ(result["drafts"], expected) << result["drafts"].dump(2);
}

// Follows one sale through preview, a commit without confirmation, a confirmed commit and a
// repeat, checking after the steps that stock and the list of transactions move only with the
// confirmed one.
TEST_F(AiDrafts, ASaleIsPricedFromTheCatalogueAndStoredOnceOnlyWhenConfirmed) {
  StoreClient store(*service, "draf-jual");
  auto kopi = store.product({{"name", "Kopi"}, {"price", 15000}, {"cogs", 10000}, {"stock", 20}});
  auto draft = sale_draft(kopi, 3);

  auto preview = store.post("/ai-chat/draft-preview", request(store, draft, false, "k-sale"));
  ASSERT_EQ(preview.status, 200) << preview.body.dump();
  // The receipt goes back unchanged with the commit, which lets the service compare what was shown
  // with what holds at that moment.
  auto receipt = preview.body["receipt"];
  // 3 x 15000 = 45000, less the discount of 5000.
  EXPECT_EQ(receipt["total_amount"], 40000);
  ASSERT_EQ(receipt["items"].size(), 1u);
  EXPECT_EQ(receipt["items"][0]["quantity"], 3);
  EXPECT_EQ(receipt["items"][0]["price"], 15000);
  EXPECT_EQ(store.stock(kopi), 20);

  // Uses the same key as the confirmed commit below. That one still gets 201, so neither a preview
  // nor a refused commit uses the key up.
  auto unconfirmed =
      store.post("/ai-chat/draft-commit", request(store, draft, false, "k-sale", receipt));
  EXPECT_EQ(unconfirmed.status, 400);
  EXPECT_EQ(count(store, "/transactions"), 0u);
  EXPECT_EQ(store.stock(kopi), 20);

  auto first = store.post("/ai-chat/draft-commit", request(store, draft, true, "k-sale", receipt));
  ASSERT_EQ(first.status, 201) << first.body.dump();
  auto id = first.body["id"].get<std::int64_t>();
  // A repeat answers 200 instead of 201 and gives the id of the record already made, so a client
  // can safely send again after losing the first answer.
  auto again = store.post("/ai-chat/draft-commit", request(store, draft, true, "k-sale", receipt));
  ASSERT_EQ(again.status, 200) << again.body.dump();
  EXPECT_EQ(again.body["id"], id);

  // Two commits succeeded, but the stock fell only once: 20 - 3 = 17.
  EXPECT_EQ(store.stock(kopi), 17);
  EXPECT_EQ(count(store, "/transactions"), 1u);
  auto sale = store.get("/transactions/" + std::to_string(id));
  EXPECT_EQ(sale.body["total_amount"], 40000);
  EXPECT_EQ(sale.body["payment_method"], "qris");
  // The draft holds only a day, so the service adds the time. A sale gets 05:00 UTC, whereas the
  // expense case further down is stored at midnight UTC.
  EXPECT_EQ(sale.body["created_at"], "2026-03-05T05:00:00.000Z");
}

TEST_F(AiDrafts, ASaleWhosePriceChangedSinceThePreviewIsRefused) {
  StoreClient store(*service, "draf-harga");
  auto kopi = store.product({{"name", "Kopi"}, {"price", 15000}, {"cogs", 10000}, {"stock", 20}});
  auto draft = sale_draft(kopi, 2);
  auto preview = store.post("/ai-chat/draft-preview", request(store, draft, false, "k-harga"));
  ASSERT_EQ(preview.status, 200);
  // From here the receipt says 15000 and the catalogue 16000, so the confirmed commit must be
  // refused with 409 rather than stored at either price.
  ASSERT_EQ(store.patch("/products/" + std::to_string(kopi), {{"price", 16000}}).status, 200);

  auto commit = store.post("/ai-chat/draft-commit",
                           request(store, draft, true, "k-harga", preview.body["receipt"]));
  EXPECT_EQ(commit.status, 409) << commit.body.dump();
  EXPECT_EQ(store.stock(kopi), 20);

  // One more than the 20 in stock, which the refused commit left untouched. The shortage is
  // already reported at the preview.
  auto too_many = sale_draft(kopi, 21);
  EXPECT_EQ(store.post("/ai-chat/draft-preview", request(store, too_many, false, "k-stok")).status,
            409);
}

TEST_F(AiDrafts, ADraftNamingAnotherStoresProductIsRefused) {
  StoreClient store(*service, "draf-asing");
  auto other = store.another_store("Toko Sebelah");
  auto foreign = other.product({{"name", "Teh"}, {"price", 5000}, {"cogs", 3000}, {"stock", 10}});
  auto draft = sale_draft(foreign, 1);
  // Written by hand, because the preview is refused and gives no receipt. Its figures fit the
  // foreign product, 1 x 5000 - 5000 = 0, so the 400 cannot be put down to a wrong price or total.
  Json receipt = {{"total_amount", 0}, {"items", {{{"quantity", 1}, {"price", 5000}}}}};

  auto preview = store.post("/ai-chat/draft-preview", request(store, draft, false, "k-asing"));
  EXPECT_EQ(preview.status, 400) << preview.body.dump();
  auto commit =
      store.post("/ai-chat/draft-commit", request(store, draft, true, "k-asing", receipt));
  EXPECT_EQ(commit.status, 400) << commit.body.dump();
  // Both stores are checked, since a sale booked in either one would be wrong.
  EXPECT_EQ(other.stock(foreign), 10);
  EXPECT_EQ(count(store, "/transactions"), 0u);
  EXPECT_EQ(count(other, "/transactions"), 0u);
}

// One kind of draft to run through the shared test. `values` and `read_value` are JSON text parsed
// by the test, and `list` serves both for counting the rows and as the path prefix for reading one
// of them.
struct RecordCase {
  const char* kind;
  const char* list;
  const char* values;
  // The member of the stored row to compare with read_value, chosen where the service stores
  // something other than what was sent.
  const char* read_member;
  const char* read_value;
};

// GoogleTest treats this as a suite of its own, so the inherited set-up starts a new provider and
// service for it.
class AiDraftRecords : public AiDrafts, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(AiDraftRecords, IsCreatedOnceOnlyWhenConfirmed) {
  const auto& c = GetParam();
  StoreClient store(*service, std::string("draf-") + c.kind);
  Json draft = {{"kind", c.kind}, {"values", Json::parse(c.values)}};

  auto preview = store.post("/ai-chat/draft-preview", request(store, draft, false, "k-1"));
  ASSERT_EQ(preview.status, 200) << preview.body.dump();
  // These kinds have no receipt to confirm, so the commits below leave it at null.
  EXPECT_TRUE(preview.body["receipt"].is_null());

  auto unconfirmed = store.post("/ai-chat/draft-commit", request(store, draft, false, "k-1"));
  EXPECT_EQ(unconfirmed.status, 400);
  EXPECT_EQ(count(store, c.list), 0u);

  auto first = store.post("/ai-chat/draft-commit", request(store, draft, true, "k-1"));
  ASSERT_EQ(first.status, 201) << first.body.dump();
  auto again = store.post("/ai-chat/draft-commit", request(store, draft, true, "k-1"));
  ASSERT_EQ(again.status, 200) << again.body.dump();
  EXPECT_EQ(again.body["id"], first.body["id"]);
  EXPECT_EQ(count(store, c.list), 1u);
  auto row =
      store.get(std::string(c.list) + "/" + std::to_string(first.body["id"].get<std::int64_t>()));
  EXPECT_EQ(row.body[c.read_member], Json::parse(c.read_value)) << row.body.dump();

  // The same key for a changed draft is not a repeat.
  draft["values"]["description"] = "lain";
  // Both kinds have a description, so the one edit changes either draft. The key is tied to the
  // content it was first used with, and different content gets 409 instead of the old record.
  EXPECT_EQ(store.post("/ai-chat/draft-commit", request(store, draft, true, "k-1")).status, 409);

  // An incomplete draft is never saved.
  Json incomplete = {{"kind", c.kind}, {"values", Json::object()}};
  // A new key, so that the 400 comes from the empty values and not from a clash with "k-1".
  EXPECT_EQ(store.post("/ai-chat/draft-commit", request(store, incomplete, true, "k-2")).status,
            400);
  EXPECT_EQ(count(store, c.list), 1u);
}

// Each case shows one change made on storing: the name loses its outer spaces, and the expense's
// day becomes midnight UTC. The lambda uses the kind as the test's name, so kinds must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AiDraftRecords,
    ::testing::Values(
        RecordCase{"product", "/products",
                   R"({"name": " Gula pasir ", "price": 18000, "cogs": 15000, "stock": 12,
                       "description": "1 kg"})",
                   "name", R"("Gula pasir")"},
        RecordCase{"expense", "/expenses",
                   R"({"description": "Listrik Maret", "amount": 250000, "date": "2026-03-01",
                       "category": "tagihan", "payment_method": "transfer"})",
                   "date", R"("2026-03-01T00:00:00.000Z")"}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST_F(AiDrafts, OnlyTheStoresAdminsReviewDrafts) {
  StoreClient store(*service, "draf-akses");
  auto cashier = store.member("user");
  Json draft = {{"kind", "expense"},
                {"values",
                 {{"description", "Air"},
                  {"amount", 50000},
                  {"date", "2026-03-01"},
                  {"category", "tagihan"},
                  {"payment_method", "cash"}}}};
  // The draft is complete and confirmed, which leaves the member's role as the reason for the 403.
  auto refused = cashier.post("/ai-chat/draft-commit", request(cashier, draft, true, "k-akses"));
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(count(store, "/expenses"), 0u);
}

}  // namespace
}  // namespace tavelo::testing
