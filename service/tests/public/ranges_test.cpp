// Range headers: a file answers one contiguous part at most, never one copy per range asked
// for; other answers ignore the header.

#include <gtest/gtest.h>

#include <fstream>

#include "http/byte_range.hpp"
#include "service_process.hpp"

namespace tavelo::testing {
namespace {

using http::choose_range;
using http::RangeKind;

TEST(ByteRanges, OnePartAtMost) {
  struct Case {
    std::string header;
    RangeKind kind;
    // first and length are compared for a part only; in the other rows the zeros are fillers.
    std::size_t first;
    std::size_t length;
  };
  // Every header is read against a file of 100 bytes, numbered 0 to 99. An open end runs to byte
  // 99, so 90- is 10 bytes; -5 means the last five, from 95; an end past the file is cut, so
  // 10-500 gives 90 bytes. Merging ignores the order asked: 5-20 and 0-9 become 0-20, 21 bytes. A
  // part that would cover everything is answered as the whole file. An end too large for an
  // integer counts as past the file.
  const std::vector<Case> cases = {
      {"bytes=0-9", RangeKind::part, 0, 10},
      {"bytes=90-", RangeKind::part, 90, 10},
      {"bytes=-5", RangeKind::part, 95, 5},
      {"bytes=10-500", RangeKind::part, 10, 90},
      {"bytes=0-0,1-1", RangeKind::part, 0, 2},     // adjacent parts merge
      {"bytes=5-20, 0-9", RangeKind::part, 0, 21},  // overlapping parts merge
      {"bytes=0-0,50-50", RangeKind::whole, 0, 0},  // separate parts: the whole file
      {"bytes=0-,0-,0-", RangeKind::whole, 0, 0},   // all of it, three times
      {"bytes=0-", RangeKind::whole, 0, 0},
      {"bytes=100-", RangeKind::unsatisfiable, 0, 0},
      {"bytes=-0", RangeKind::unsatisfiable, 0, 0},
      {"bytes=9-1", RangeKind::whole, 0, 0},  // malformed: ignored
      {"bytes=a-b", RangeKind::whole, 0, 0},
      {"bytes=-", RangeKind::whole, 0, 0},
      {"items=0-9", RangeKind::whole, 0, 0},
      {"bytes=", RangeKind::whole, 0, 0},
      {"bytes=0-99999999999999999999999", RangeKind::whole, 0, 0},
      {"bytes=1-99999999999999999999999", RangeKind::part, 1, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    auto choice = choose_range(c.header, 100);
    EXPECT_EQ(choice.kind, c.kind);
    if (c.kind == RangeKind::part) {
      EXPECT_EQ(choice.first, c.first);
      EXPECT_EQ(choice.length, c.length);
    }
  }
  // Seventeen copies of the same byte would merge into one part, yet the whole file is expected:
  // the number of ranges is itself bounded.
  std::string many = "bytes=0-0";
  for (int n = 1; n < 17; ++n) many += ",0-0";
  EXPECT_EQ(choose_range(many, 100).kind, RangeKind::whole);
}

class Ranges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service = std::make_unique<ServiceProcess>();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test asks for it.
    std::ofstream(service->web_root() / "assets" / "photo.bin", std::ios::binary) << asset();
  }
  static void TearDownTestSuite() { service.reset(); }
  // Byte n is the letter at n % 26, so any slice can be predicted: bytes 26 to 51 are one full
  // alphabet.
  static std::string asset() {
    std::string content;
    for (int n = 0; n < 100'000; ++n) content += static_cast<char>('a' + n % 26);
    return content;
  }
  static inline std::unique_ptr<ServiceProcess> service;
};

// Asks for the whole file count times over; a count of 1 gives a plain "bytes=0-".
std::string repeated_ranges(int count) {
  std::string header = "bytes=0-";
  for (int n = 1; n < count; ++n) header += ",0-";
  return header;
}

TEST_F(Ranges, ManyRangesNeverMultiplyAnAnswer) {
  auto asset = service->web().Get("/assets/photo.bin", {{"Range", repeated_ranges(300)}});
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->status, 200);
  // The local variable hides the fixture's function, hence the qualified name. One copy per range
  // would have been 30 MB instead of 100,000 bytes.
  EXPECT_EQ(asset->body, Ranges::asset());

  // The API's answer is compared with the same request sent without the header.
  auto plain = service->api().Get("/");
  auto ranged = service->api().Get("/", {{"Range", repeated_ranges(300)}});
  ASSERT_TRUE(plain && ranged);
  EXPECT_EQ(ranged->status, 200);
  EXPECT_EQ(ranged->body, plain->body);
}

TEST_F(Ranges, JsonAnswersIgnoreASingleRange) {
  auto plain = service->api().Get("/");
  auto ranged = service->api().Get("/", {{"Range", "bytes=0-3"}});
  ASSERT_TRUE(plain && ranged);
  EXPECT_EQ(ranged->status, 200);
  EXPECT_EQ(ranged->body, plain->body);
  // The absent header confirms that the answer is complete and not a part that happens to look
  // alike.
  EXPECT_FALSE(ranged->has_header("Content-Range"));
}

TEST_F(Ranges, AFileServesOnePart) {
  auto part = service->web().Get("/assets/photo.bin", {{"Range", "bytes=26-51"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  // Both ends of a range are included, so 26-51 is 26 bytes.
  EXPECT_EQ(part->body, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 26-51/100000");

  // A start past the last byte is refused with 416, and the answer still tells the file's size.
  auto past_end = service->web().Get("/assets/photo.bin", {{"Range", "bytes=200000-"}});
  ASSERT_TRUE(past_end);
  EXPECT_EQ(past_end->status, 416);
  EXPECT_EQ(past_end->get_header_value("Content-Range"), "bytes */100000");
}

}  // namespace
}  // namespace tavelo::testing
