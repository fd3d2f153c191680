/*
 * Checks how a request path becomes a response from an asset table. Paths go through serve_asset
 * against two fixture tables, one with an entry document and one without, and the bodies are
 * compared with the fixture build's files on disk. Table lookup and percent-decoding, the two
 * steps beneath it, are then tested on their own, so a failure there helps to locate a broken
 * serve case.
 */
#include "assets/asset_resolver.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavelo::assets {
// Defined elsewhere and linked in. The first table has to hold the same bytes as the directory
// named by TAVELO_FIXTURE_DIST, because served bodies are compared with the files read from there.
const AssetTable& fixture_assets();
const AssetTable& fixture_assets_without_index();
}  // namespace tavelo::assets

namespace {

using tavelo::assets::serve_asset;

// Reads in binary mode so that the comparison is byte for byte. An empty file gives an empty
// string, which is what the /empty.txt case expects as its body.
std::string fixture_file(const std::string& name) {
  std::ifstream in(std::string(TAVELO_FIXTURE_DIST) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The served file and the content type are separate expectations because they can disagree: a
// fallback answers with the entry document's bytes under a type taken from the requested path.
struct ServeCase {
  std::string request_path;
  std::string served_file;  // file of the fixture build whose bytes come back
  std::string content_type;
};

class ServeAsset : public testing::TestWithParam<ServeCase> {};

TEST_P(ServeAsset, ResolvesPathAndContentType) {
  const ServeCase& c = GetParam();
  const auto served = serve_asset(tavelo::assets::fixture_assets(), c.request_path);
  EXPECT_EQ(served.status, 200);
  EXPECT_EQ(served.content_type, c.content_type);
  EXPECT_EQ(served.body, fixture_file(c.served_file));
}

// The type follows the decoded request path even when the body is the fallback:
// "/assets/missing-00000000.js" returns index.html as text/javascript. An extension counts only in
// the last segment, so "/assets.v2/route" is text/html. "/favicon.svg%00" is text/html too, as the
// decoded NUL makes the path end in something other than ".svg". Lookup is case-sensitive
// ("/Index.html" falls back), and dot segments are not resolved: "/assets/../favicon.svg" gets
// index.html, not the icon.
INSTANTIATE_TEST_SUITE_P(
    Table, ServeAsset,
    testing::Values(
        ServeCase{"/", "index.html", "text/html"}, ServeCase{"", "index.html", "text/html"},
        ServeCase{"//", "index.html", "text/html"},
        ServeCase{"/index.html", "index.html", "text/html"},
        ServeCase{"/assets/print-97OHBxMZ.js", "assets/print-97OHBxMZ.js", "text/javascript"},
        ServeCase{"/assets/print%2D97OHBxMZ.js", "assets/print-97OHBxMZ.js", "text/javascript"},
        ServeCase{"/assets/print%2d97OHBxMZ.js", "assets/print-97OHBxMZ.js", "text/javascript"},
        ServeCase{"/assets/index-Cx3f9Qa1.css", "assets/index-Cx3f9Qa1.css", "text/css"},
        ServeCase{"/favicon.svg", "favicon.svg", "image/svg+xml"},
        ServeCase{"/lobe-icons.LICENSE.txt", "lobe-icons.LICENSE.txt", "text/plain"},
        ServeCase{"/manifest.json", "manifest.json", "application/json"},
        ServeCase{"/empty.txt", "empty.txt", "text/plain"},
        // client routes and missing files get the entry document
        ServeCase{"/ai-connect/authorize", "index.html", "text/html"},
        ServeCase{"/auth/desktop-sign-in", "index.html", "text/html"},
        ServeCase{"/ringkasan/", "index.html", "text/html"},
        ServeCase{"/assets/missing-00000000.js", "index.html", "text/javascript"},
        ServeCase{"/assets/missing-00000000.mjs", "index.html", "text/javascript"},
        ServeCase{"/favicon.ico", "index.html", "image/vnd.microsoft.icon"},
        ServeCase{"/assets/manrope-latin-400-normal-0000.woff2", "index.html", "font/woff2"},
        ServeCase{"/assets/manrope-latin-400-normal-0000.woff", "index.html", "font/woff"},
        ServeCase{"/assets/logo-00000000.png", "index.html", "image/png"},
        ServeCase{"/assets.v2/route", "index.html", "text/html"},
        ServeCase{"/Index.html", "index.html", "text/html"},
        // "<path>.html" and "<path>/index.html", with or without one trailing slash
        ServeCase{"/about", "about.html", "text/html"},
        ServeCase{"/about/", "about.html", "text/html"},
        ServeCase{"/docs", "docs/index.html", "text/html"},
        ServeCase{"/docs/", "docs/index.html", "text/html"},
        ServeCase{"/docs//", "index.html", "text/html"},
        // nothing outside the table can be reached
        ServeCase{"/../index.html", "index.html", "text/html"},
        ServeCase{"/assets/../favicon.svg", "index.html", "image/svg+xml"},
        ServeCase{"/%2e%2e/%2e%2e/etc/passwd", "index.html", "text/html"},
        // NUL, invalid escapes and invalid UTF-8
        ServeCase{"/%00", "index.html", "text/html"},
        ServeCase{"/favicon.svg%00", "index.html", "text/html"},
        ServeCase{"/%zz.css", "index.html", "text/css"}, ServeCase{"/%", "index.html", "text/html"},
        ServeCase{"/%4", "index.html", "text/html"},
        ServeCase{"/%FF.js", "index.html", "text/javascript"},
        ServeCase{"/%E2%82%AC.css", "index.html", "text/css"}));

// With no entry document to fall back on, a miss becomes a 404 whose body names the requested
// path, while direct hits behave as before.
TEST(ServeAssetWithoutEntryDocument, FindsFilesAndAnswers404NamingThePath) {
  const auto& table = tavelo::assets::fixture_assets_without_index();
  const auto found = serve_asset(table, "/favicon.svg");
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.content_type, "image/svg+xml");

  const auto missing = serve_asset(table, "/kasir/baru");
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.body.find("/kasir/baru"), std::string::npos);
}

// Looks up each stored key and requires the same entry back, so a slot that lookup cannot reach
// fails by name. As the empty key must not be found, a slot with an empty key would fail here too.
TEST(AssetTable, FindsEveryKeyAndNothingElse) {
  const auto& table = tavelo::assets::fixture_assets();
  for (const auto& entry : table.slots) {
    const auto found = table.find(entry.key);
    ASSERT_TRUE(found.has_value()) << entry.key;
    EXPECT_EQ(found->key, entry.key);
  }
  // Nine matches the number of distinct files the serve cases expect back; adding a file to the
  // fixture build means changing this count.
  EXPECT_EQ(table.slots.size(), 9u);
  // Near misses: a prefix of a real key, a key without its leading slash, and the empty string.
  EXPECT_FALSE(table.find("/index.htm").has_value());
  EXPECT_FALSE(table.find("index.html").has_value());
  EXPECT_FALSE(table.find("").has_value());
}

struct DecodeCase {
  std::string encoded;
  std::string decoded;
};

class PercentDecode : public testing::TestWithParam<DecodeCase> {};

// Decoding has no error result: bad escapes stay as text and bad bytes become U+FFFD, written EF
// BF BD in the cases.
TEST_P(PercentDecode, DecodesAsUtf8ReplacingInvalidSequences) {
  EXPECT_EQ(tavelo::assets::percent_decode_path(GetParam().encoded), GetParam().decoded);
}

// A truncated sequence collapses into one replacement, so "%E2%82" gives a single U+FFFD, but the
// encoded surrogate "%ED%A0%80" gives three, one per byte. In "%C3%28" the C3 is replaced and the
// 28 survives as "(". In "%%41" the first percent sign has no two hex digits after it and stays,
// then "%41" becomes "A". The NUL case builds its string by length, because a "\0" literal would
// convert to an empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, PercentDecode,
    testing::Values(DecodeCase{"/a%2Db", "/a-b"}, DecodeCase{"%E2%82%AC", "\xE2\x82\xAC"},
                    DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80"},
                    DecodeCase{"%FF", "\xEF\xBF\xBD"}, DecodeCase{"%E2%82", "\xEF\xBF\xBD"},
                    DecodeCase{"%E2%82x", "\xEF\xBF\xBDx"}, DecodeCase{"%C3%28", "\xEF\xBF\xBD("},
                    DecodeCase{"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    DecodeCase{"a%2", "a%2"}, DecodeCase{"%%41", "%A"},
                    DecodeCase{"%00", std::string(1, '\0')}));

}  // namespace
