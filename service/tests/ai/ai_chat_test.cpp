// AI chat against the real service and a fake provider on loopback: each API format streams
// phases, the answer and a chart whose values come from the store's rows; provider failures
// arrive as the statuses and codes the client maps to its messages.

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "ai/chat_stream.hpp"
#include "ai/fake_provider.hpp"
#include "clock.hpp"

namespace tavelo::testing {
namespace {

// The answer expected both from the streamed pieces joined together and from the message in the
// closing event.
const std::string kShownAnswer = "Omzet toko naik minggu ini.\nPertahankan stok kopi.";

// Holds one fake provider, one service and one store for a whole suite. The two parameterised
// fixtures below inherit the set-up, and gtest runs it once for each suite, so each of them gets a
// fresh provider, service and store.
class AiChat : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    provider = std::make_unique<FakeProvider>();
    // The provider has to exist first, because the service takes its address and certificate as
    // arguments. The timeouts given here apply to every test, including the failure rows that
    // expect 504.
    service = std::make_unique<ServiceProcess>(std::vector<std::string>{
        "--ai-test-provider", provider->address(), "--ai-test-ca", provider->certificate(),
        "--ai-first-byte-timeout", "2", "--ai-answer-timeout", "3"});
    store = std::make_unique<StoreClient>(*service, "asisten");
    // The cost and the quantity sold determine the chart: two sold at 15000 with a cost of 10000
    // give 30000 in revenue and 10000 in profit. The second product is never sold and adds nothing
    // to either.
    auto kopi =
        store->product({{"name", "Kopi"}, {"price", 15000}, {"cogs", 10000}, {"stock", 20}});
    store->product({{"name", "Teh"}, {"price", 5000}, {"stock", 3}});
    auto sale = store->post("/transactions", {{"items", {{{"product_id", kopi}, {"quantity", 2}}}},
                                              {"payment_method", "cash"},
                                              {"idempotency_key", "ai-chat-sale"}});
    // Without this sale the chart would have no values to check, so the set-up fails here and not
    // later in a test.
    ASSERT_EQ(sale.status, 201) << sale.body.dump();
  }
  // Goes against the order of creation: the store client was built on the service, and the service
  // was started with the provider's address.
  static void TearDownTestSuite() {
    store.reset();
    service.reset();
    provider.reset();
  }

  // Asks the standard question in one API format. The scenario selects the fake provider's
  // behaviour and travels as the first part of the base URL's path: "ok" with "gemini" gives a
  // path that starts with /ok/v1beta.
  static ChatReply ask(const std::string& format, const std::string& scenario,
                       const std::string& key = kFakeProviderKey) {
    return post_chat(
        *service, *store,
        chat_question(*store, format, provider->base_url(scenario, version(format)), key));
  }
  // The version segment belongs to the base URL, so it has to suit the format before the service
  // adds its own part of the path.
  static std::string version(const std::string& format) {
    return format == "gemini" ? "v1beta" : "v1";
  }

  static inline std::unique_ptr<FakeProvider> provider;
  static inline std::unique_ptr<ServiceProcess> service;
  static inline std::unique_ptr<StoreClient> store;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one AiChat already has.
class AiChatFormat : public AiChat, public ::testing::WithParamInterface<const char*> {};

// Follows one question the whole way: the events the client receives, the chart built from the
// store's sale, and then the request as the provider saw it.
TEST_P(AiChatFormat, StreamsTheAnswerWithAChartFromTheStoreRows) {
  const std::string format = GetParam();
  auto reply = ask(format, "ok");
  ASSERT_EQ(reply.status, 200);
  ASSERT_NE(reply.content_type.find("text/event-stream"), std::string::npos);
  // The list is compared whole, so a missing, repeated or reordered phase fails.
  EXPECT_EQ(reply.phases(), (std::vector<std::string>{"reading_store", "waiting_provider",
                                                      "receiving_answer", "preparing_result"}));
  EXPECT_EQ(reply.streamed_text(), kShownAnswer);
  ASSERT_NE(reply.last(), nullptr);
  const auto& done = *reply.last();
  ASSERT_EQ(done.value("type", ""), "done") << done.dump();
  // The closing event repeats the complete answer, which has to match what was streamed before it.
  const auto& result = done["result"];
  EXPECT_EQ(result["message"], kShownAnswer);

  ASSERT_EQ(result["charts"].size(), 1u) << result.dump();
  const auto& chart = result["charts"][0];
  EXPECT_EQ(chart["id"], "sales_trend");
  EXPECT_EQ(chart["type"], "line");
  EXPECT_EQ(chart["unit"], "idr");
  // One label for each day, the last of them today's date in UTC; the first ten characters of the
  // ISO time are the date.
  ASSERT_EQ(chart["labels"].size(), 30u);
  EXPECT_EQ(chart["labels"].back(), now_iso_utc().substr(0, 10));
  // Today's sale: 2 x Rp 15.000, cost 2 x Rp 10.000; nothing on the 29 days before.
  std::vector<double> revenue = chart["series"][0]["values"];
  std::vector<double> profit = chart["series"][1]["values"];
  EXPECT_EQ(revenue.back(), 30000);
  EXPECT_EQ(profit.back(), 10000);
  // The totals equal the last values, so the sale was not counted on a second day.
  EXPECT_EQ(std::accumulate(revenue.begin(), revenue.end(), 0.0), 30000);
  EXPECT_EQ(std::accumulate(profit.begin(), profit.end(), 0.0), 10000);
  EXPECT_EQ(result["context"]["period_end"].get<std::string>().substr(0, 10),
            now_iso_utc().substr(0, 10));

  // Read once the reply is complete, when the provider has recorded the request. It shows what
  // left the service: the question, the product names and the key.
  auto seen = provider->last_request();
  ASSERT_TRUE(seen.has_value());
  EXPECT_NE(seen->body.find("Bagaimana penjualan minggu ini?"), std::string::npos);
  EXPECT_NE(seen->body.find("Kopi"), std::string::npos) << "the store summary goes along";
  // Each format has its own path and its own header for the key. For "gemini" the model name is
  // part of the path.
  if (format == "gemini") {
    EXPECT_EQ(seen->path, "/ok/v1beta/models/model-uji:streamGenerateContent");
    EXPECT_EQ(seen->headers.find("x-goog-api-key")->second, kFakeProviderKey);
  } else if (format == "anthropic") {
    EXPECT_EQ(seen->path, "/ok/v1/messages");
    EXPECT_EQ(seen->headers.find("x-api-key")->second, kFakeProviderKey);
  } else {
    EXPECT_EQ(seen->path, "/ok/v1/chat/completions");
    EXPECT_EQ(seen->headers.find("Authorization")->second,
              std::string("Bearer ") + kFakeProviderKey);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, AiChatFormat, ::testing::Values("openai", "anthropic", "gemini"));

// A provider failure and how the client has to hear of it. An empty code stands for an error event
// without a code, because value() then falls back to "".
struct FailureCase {
  const char* format;
  const char* scenario;
  const char* key;
  int status;
  const char* code;
};

class AiChatFailure : public AiChat, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AiChatFailure, EndsWithTheMappedStatusAndCode) {
  auto c = GetParam();
  auto reply = ask(c.format, c.scenario, c.key);
  // The HTTP status is 200 even for a failure, since it is reported inside the event stream. The
  // status that matters is the one in the last event.
  ASSERT_EQ(reply.status, 200);
  ASSERT_NE(reply.last(), nullptr);
  const auto& last = *reply.last();
  ASSERT_EQ(last.value("type", ""), "error") << last.dump();
  EXPECT_EQ(last["status"], c.status) << last.dump();
  EXPECT_EQ(last.value("code", ""), c.code) << last.dump();
  // A failed answer must not also be announced as finished, not even earlier in the stream.
  for (const auto& event : reply.events) EXPECT_NE(event.value("type", ""), "done");
}

// The wrong key is tried in all three formats, because each sends it in a different header. The
// other failures are spread over the formats. The two 504 rows, "silent" and "slow", depend on the
// timeouts set when the service starts.
INSTANTIATE_TEST_SUITE_P(
    Table, AiChatFailure,
    ::testing::Values(FailureCase{"openai", "ok", "sk-salah", 502, "invalid_api_key"},
                      FailureCase{"anthropic", "ok", "sk-salah", 502, "invalid_api_key"},
                      FailureCase{"gemini", "ok", "sk-salah", 502, "invalid_api_key"},
                      FailureCase{"anthropic", "busy", kFakeProviderKey, 429, ""},
                      FailureCase{"openai", "no-model", kFakeProviderKey, 502, "model_unavailable"},
                      FailureCase{"gemini", "down", kFakeProviderKey, 502, ""},
                      FailureCase{"anthropic", "overloaded", kFakeProviderKey, 502, ""},
                      FailureCase{"openai", "cut", kFakeProviderKey, 502, ""},
                      FailureCase{"anthropic", "cut", kFakeProviderKey, 502, ""},
                      FailureCase{"openai", "silent", kFakeProviderKey, 504, ""},
                      FailureCase{"gemini", "slow", kFakeProviderKey, 504, ""},
                      FailureCase{"openai", "redirect", kFakeProviderKey, 502,
                                  "provider_redirect"}));

// Guards against the answer being held back and sent in one piece.
TEST_F(AiChat, ASteadyStreamArrivesInManyPieces) {
  auto reply = ask("anthropic", "steady");
  ASSERT_NE(reply.last(), nullptr);
  EXPECT_EQ(reply.last()->value("type", ""), "done") << reply.last()->dump();
  auto deltas = std::count_if(reply.events.begin(), reply.events.end(),
                              [](const Json& e) { return e.value("type", "") == "delta"; });
  // A lower bound, so the test does not fix how the text is divided.
  EXPECT_GE(deltas, 5);
  EXPECT_EQ(reply.streamed_text(), kShownAnswer);
}

// Too long an answer is shortened and still ends in "done", not in an error.
TEST_F(AiChat, AnOversizedAnswerIsCutAtTheLimit) {
  auto reply = ask("openai", "huge");
  ASSERT_NE(reply.last(), nullptr);
  ASSERT_EQ(reply.last()->value("type", ""), "done") << reply.last()->dump();
  EXPECT_EQ((*reply.last())["result"]["message"], std::string(12000, 'a'));
  // The streamed text has to stop at the same 12000 characters as the final message, or the client
  // would show more than the result holds.
  EXPECT_EQ(reply.streamed_text().size(), 12000u);
}

TEST_F(AiChat, AnAttachmentGoesToTheProviderInItsFormat) {
  auto body = chat_question(*store, "openai", provider->base_url("ok"), kFakeProviderKey);
  // The image's data is Base64 and reaches the provider inside a data URL. The text file's data is
  // plain text and has to arrive readable.
  body["attachments"] = {
      {{"name", "nota.png"}, {"mime_type", "image/png"}, {"data", "iVBORw0KGgo="}},
      {{"name", "stok.csv"}, {"mime_type", "text/plain"}, {"data", "Kopi,20"}}};
  auto reply = post_chat(*service, *store, body);
  ASSERT_NE(reply.last(), nullptr);
  EXPECT_EQ(reply.last()->value("type", ""), "done");
  auto seen = provider->last_request();
  ASSERT_TRUE(seen.has_value());
  EXPECT_NE(seen->body.find("data:image/png;base64,iVBORw0KGgo="), std::string::npos);
  EXPECT_NE(seen->body.find("Kopi,20"), std::string::npos);
}

// A change to an otherwise valid question and the refusal it has to cause. The label only names
// the row in failure messages.
struct RequestCase {
  const char* label;
  Json change;
  int status;
  const char* code;
};

TEST_F(AiChat, RefusesBadRequestsBeforeAnyProviderCall) {
  // Each row spoils one field. The over-5-MiB row is computed: 5242880 / 3 is 1747626, times 4 is
  // 6990504, plus 8 is 6990512 characters, which decode to 5242884 bytes, 4 over the limit. That
  // length is a multiple of 4 and "A" is a Base64 character, so only the size is wrong. The
  // too-long message has 4001 characters and gets 413 without a code.
  const std::vector<RequestCase> cases = {
      {"plain http", {{"base_url", "http://127.0.0.1:1/v1"}}, 400, "invalid_base_url"},
      {"credentials", {{"base_url", "https://a:b@example.com/v1"}}, 400, "invalid_base_url"},
      {"query", {{"base_url", "https://example.com/v1?x=1"}}, 400, "invalid_base_url"},
      {"model with a space", {{"model", "gpt 4"}}, 400, "unsupported_model"},
      {"four attachments",
       {{"attachments",
         Json::array({{{"name", "a.txt"}, {"mime_type", "text/plain"}, {"data", "a"}},
                      {{"name", "b.txt"}, {"mime_type", "text/plain"}, {"data", "b"}},
                      {{"name", "c.txt"}, {"mime_type", "text/plain"}, {"data", "c"}},
                      {{"name", "d.txt"}, {"mime_type", "text/plain"}, {"data", "d"}}})}},
       400,
       "invalid_attachment"},
      {"not Base64",
       {{"attachments",
         Json::array({{{"name", "a.png"}, {"mime_type", "image/png"}, {"data", "**"}}})}},
       400,
       "invalid_attachment"},
      {"unknown type",
       {{"attachments",
         Json::array(
             {{{"name", "a.exe"}, {"mime_type", "application/x-msdownload"}, {"data", "AAAA"}}})}},
       400,
       "invalid_attachment"},
      {"over 5 MiB",
       {{"attachments", Json::array({{{"name", "a.pdf"},
                                      {"mime_type", "application/pdf"},
                                      {"data", std::string(5 * 1024 * 1024 / 3 * 4 + 8, 'A')}}})}},
       400,
       "invalid_attachment"},
      {"too long",
       {{"messages", Json::array({{{"role", "user"}, {"content", std::string(4001, 'x')}}})}},
       413,
       ""},
  };
  for (const auto& c : cases) {
    // Built anew for each row, so a change does not carry over into the next one.
    auto body = chat_question(*store, "openai", provider->base_url("ok"), kFakeProviderKey);
    // Replaces whole top-level fields: a row with "messages" or "attachments" swaps the entire
    // list and leaves the other fields valid.
    body.update(c.change);
    auto reply = post_chat(*service, *store, body);
    // Here the refusal is the HTTP status itself, unlike the provider failures above, which arrive
    // as events under a 200.
    EXPECT_EQ(reply.status, c.status) << c.label;
    EXPECT_EQ(reply.body.value("code", ""), c.code) << c.label << " " << reply.body.dump();
  }
}

TEST_F(AiChat, OnlyAdminsOfTheStoreMayAsk) {
  // A member with the role "user" is known to the store, so the refusal is 403 and not 404.
  auto cashier = store->member("user");
  auto reply =
      post_chat(*service, cashier,
                chat_question(cashier, "openai", provider->base_url("ok"), kFakeProviderKey));
  EXPECT_EQ(reply.status, 403);
  auto stranger = StoreClient(*service, "orang-lain");
  // Built from the shared store but sent with the stranger's own client, so the caller has a valid
  // session and only the store is not theirs.
  auto body = chat_question(*store, "openai", provider->base_url("ok"), kFakeProviderKey);
  // Someone outside the store learns no more than for a store that does not exist.
  EXPECT_EQ(post_chat(*service, stranger, body).status, 404);
}

}  // namespace
}  // namespace tavelo::testing
