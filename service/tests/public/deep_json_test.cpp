// JSON nested deeper than the service reads: refused while parsing, before anything recurses
// over it, on every route that takes JSON; the service keeps answering.

#include <gtest/gtest.h>

#include "json_parse.hpp"
#include "store_data_client.hpp"

namespace tavelo::testing {
namespace {

// Wraps inner in depth arrays. The default inner is a plain number and adds no level, whereas an
// object as inner adds its own: 63 arrays round {"k":"v"} make 64 levels.
std::string nested_arrays(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonDepth, NestingIsBoundedAtSixtyFourLevels) {
  struct Case {
    std::string name;
    std::string text;
    // nullopt: the text must parse.
    std::optional<JsonFault> fault;
  };
  // Arrays and objects share one count, so 64 arrays round one object are 65 levels. The unclosed
  // text is reported as too deep rather than invalid, which shows that parsing stops at the limit
  // instead of reading on to the missing end. Brackets inside a string open no level.
  const std::vector<Case> cases = {
      {"64 levels", nested_arrays(64), std::nullopt},
      {"65 levels", nested_arrays(65), JsonFault::too_deep},
      {"objects, 65 levels", std::string(64, '[') + R"({"a":1})" + std::string(64, ']'),
       JsonFault::too_deep},
      {"100,000 levels", nested_arrays(100'000), JsonFault::too_deep},
      {"unclosed 100,000 levels", std::string(100'000, '['), JsonFault::too_deep},
      {"brackets inside a string", R"({"a":")" + std::string(1000, '[') + R"("})", std::nullopt},
      {"not JSON", "{\"a\":", JsonFault::invalid},
      {"trailing text", "{} x", JsonFault::invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_json(c.text);
    if (c.fault) {
      // The fault is read only once parsing is known to have failed.
      ASSERT_FALSE(parsed);
      EXPECT_EQ(parsed.error(), *c.fault);
    } else {
      EXPECT_TRUE(parsed);
    }
  }
}

TEST(JsonDepth, BuildsTheSameValueAsTheLibrarysOwnParser) {
  // Covers the largest unsigned 64-bit integer, negative zero, escapes, empty containers and a
  // repeated key, of which the library keeps the last value. The last text sits exactly at the
  // limit: 63 arrays and one object.
  const std::vector<std::string> texts = {
      "null",
      "true",
      "-12",
      "18446744073709551615",
      "2.5e-3",
      R"("teks \u00e9 \"kutip\"")",
      R"({"a":[1,{"b":[[],{}]},"c"],"d":{"e":null,"f":false},"a2":-0.0})",
      R"({"dup":1,"dup":2})",
      R"([[1,2],[3,[4,[5]]],{"x":{"y":{"z":[true]}}}])",
      nested_arrays(63, R"({"k":"v"})"),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    auto parsed = parse_json(text);
    ASSERT_TRUE(parsed);
    // Written text is compared, not values: the library treats 1 and 1.0, or 0.0 and -0.0, as
    // equal, while dump() writes them differently and so shows a number stored as the wrong kind.
    EXPECT_EQ(parsed->dump(), Json::parse(text).dump());
  }
}

// The tests share one process, so damage done by an earlier body would show in the requests that
// follow it.
class DeepJson : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service = std::make_unique<ServiceProcess>(); }
  static void TearDownTestSuite() { service.reset(); }
  static inline std::unique_ptr<ServiceProcess> service;
};

TEST_F(DeepJson, RoutesRefuseDeepBodiesAndKeepAnswering) {
  StoreClient store(*service);
  // Objects: a store's metadata object is written out again, which recursed once per level.
  std::string deep;
  // 100,000 nested objects round a single 1, about 600 kB of text.
  for (int level = 0; level < 100'000; ++level) deep += R"({"a":)";
  deep += "1" + std::string(100'000, '}');
  struct Case {
    std::string name;
    std::string method;
    std::string path;
    std::string body;
    // Only the members named here are compared; the answer may hold others.
    Json expected;
  };
  // The routes of the application share this message. OAuth registration answers in its own form
  // instead, with an error code and a description.
  const std::string too_deep = "Struktur data terlalu dalam (paling banyak 64 tingkat).";
  const std::vector<Case> cases = {
      {"store metadata", "PATCH", "/organizations/" + store.organization_id(),
       R"({"metadata":)" + deep + "}", Json{{"error", too_deep}}},
      {"sale", "POST", "/transactions", R"({"items":)" + deep + "}", Json{{"error", too_deep}}},
      {"offline changes", "POST", "/offline/mutations", R"({"mutations":)" + deep + "}",
       Json{{"error", too_deep}}},
      {"AI chat", "POST", "/ai-chat", R"({"messages":)" + deep + "}", Json{{"error", too_deep}}},
      {"OAuth registration", "POST", "/oauth/register", R"({"redirect_uris":)" + deep + "}",
       Json{{"error", "invalid_client_metadata"},
            {"error_description", "Body nested deeper than 64 levels"}}},
  };
  auto client = service->api();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto headers = bearer(store.token(), store.organization_id());
    auto res = c.method == "PATCH" ? client.Patch(c.path, headers, c.body, "application/json")
                                   : client.Post(c.path, headers, c.body, "application/json");
    // No answer at all, as from a process that died, is told apart here from an answer with the
    // wrong status.
    ASSERT_TRUE(res) << "no answer: " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 400);
    for (const auto& [member, value] : c.expected.items()) EXPECT_EQ(body_of(res)[member], value);
    // Asked after each case, so a process brought down by one body is reported under that case's
    // name.
    auto alive = client.Get("/");
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->status, 200);
  }
}

TEST_F(DeepJson, MetadataWithinTheLimitIsKept) {
  StoreClient store(*service);
  // The body is the first level, "metadata" the second; 63 objects make 64 levels in all.
  std::string metadata = R"({"isi":"dalam"})";
  // The innermost object is already one level, so the 62 rounds of this loop bring the metadata to
  // 63.
  for (int level = 1; level < 63; ++level) metadata = R"({"isi":)" + metadata + "}";
  // The other side of the refusals above: a body exactly at the limit is accepted by the route
  // too, not just by the parser.
  auto res = service->api().Patch("/organizations/" + store.organization_id(),
                                  bearer(store.token(), store.organization_id()),
                                  R"({"metadata":)" + metadata + "}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
}

}  // namespace
}  // namespace tavelo::testing
