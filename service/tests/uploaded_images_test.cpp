// Uploaded images live in the database: any instance on it serves them byte for byte, and the
// files earlier versions kept in the data directory are taken into it at start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "store_data_client.hpp"

namespace tavelo::testing {
namespace {

namespace fs = std::filesystem;

// Drives real service processes over HTTP and checks what they serve against the bytes sent, the
// rows in the database and the files on disk. upload_photo returns a path without its origin, so
// that expect_served can ask any instance for it, and the part after "/uploads/" is the name under
// which stored_rows looks up the row. Contents travel as std::string with explicit lengths and
// files are opened in binary mode, because the images hold NUL and high bytes. The tests cover two
// instances on one database, deletion, byte fidelity and the import at start.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A literal's bytes, NULs included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  // N counts the literal's closing NUL, hence N - 1. Without the length the string would end at
  // the first embedded NUL.
  return std::string(literal, N - 1);
}

// The temporary stream is closed at the end of the statement, so the content is in the file before
// a service started next looks for it. An existing file is overwritten.
void write_file(const fs::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

// A real 2×2 RGBA PNG: length fields full of NUL bytes, CRCs and pixels with high bytes.
std::string fixture_png() {
  return read_file(fs::path(TAVELO_TESTDATA_DIR) / "images" / "two-by-two.png");
}

// Puts `content` on a product as its photo through `service`; returns the photo's path.
std::string upload_photo(const ServiceProcess& service, const StoreClient& store,
                         std::int64_t product, const std::string& content) {
  // Neither the file name, which has no extension, nor the generic content type says what the
  // image is, so the type expected later has to come from the content.
  httplib::MultipartFormDataItems items = {{"file", content, "foto", "application/octet-stream"}};
  auto res = service.api().Post("/products/" + std::to_string(product) + "/photo/upload-url",
                                bearer(store.token(), store.organization_id()), items);
  EXPECT_TRUE(res);
  // ASSERT can't be used in a function that returns a value, so a request without an answer is
  // reported above and yields an empty path.
  if (!res) return {};
  EXPECT_EQ(res->status, 200) << res->body;
  auto url = body_of(res)["photo_url"].get<std::string>();
  EXPECT_TRUE(url.starts_with(service.api_origin() + "/uploads/")) << url;
  // Leaves "/uploads/" and the image's name, which can be requested from another instance at its
  // own origin.
  return url.substr(service.api_origin().size());
}

// What the database holds for an image: content type, size and bytes.
struct StoredRow {
  std::string content_type;
  std::int64_t size = -1;
  std::string content;
};

// Reads the table directly, past the HTTP API, so a test can tell a row that is gone from one that
// is merely not served. A failed query also returns no rows, but has then already failed the test.
std::vector<StoredRow> stored_rows(const ServiceProcess& service, const std::string& name) {
  auto db = service.open_database();
  std::vector<StoredRow> found;
  auto read = db->run(db::Access::read, [&](db::Connection& c) {
    auto rows =
        c.query("SELECT content_type, size, content FROM uploaded_images WHERE name = ?", {name});
    EXPECT_TRUE(rows) << rows.error();
    if (!rows) return false;
    for (const auto& row : *rows) {
      found.push_back({row.text("content_type"), row.integer("size"), row.bytes("content")});
    }
    return true;
  });
  EXPECT_TRUE(read) << read.error();
  return found;
}

void expect_served(const ServiceProcess& service, const std::string& path,
                   const std::string& content, const std::string& type) {
  auto res = service.api().Get(path);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  EXPECT_EQ(res->get_header_value("Content-Type"), type);
  // 31536000 seconds are 365 days. A client may keep the image that long without asking again, so
  // a changed photo needs a new path, never new bytes under the old one.
  EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(res->body.size(), content.size());
  // Compared as a plain condition so that a mismatch doesn't print binary data; the size check
  // above gives a readable hint.
  EXPECT_TRUE(res->body == content);
}

// A directory emptied on creation and removed on destruction. The process id keeps parallel test
// processes apart, but two objects alive in one process need different hints, or the second would
// wipe the first one's files.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& hint)
      : path_(fs::temp_directory_path() / ("tavelo-" + hint + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(UploadedImages, AnImageUploadedThroughOneInstanceIsServedByAnother) {
  ServiceProcess first;
  // On PostgreSQL the second instance shares nothing with the first but the database.
  ScratchDir own_dir("second-instance");
  std::vector<std::string> second_args;
  if (!first.database_url().empty()) second_args = {"--data-dir", own_dir.path().string()};
  // Declared after own_dir and so destroyed before it, which keeps the directory in place for as
  // long as this object exists.
  ServiceProcess second(SameDataAs{first}, second_args);
  StoreClient store(first, "dua-foto");
  auto product = store.product({{"name", "Kopi"}, {"price", 1000}, {"stock", 1}});
  const auto png = fixture_png();

  auto path = upload_photo(first, store, product, png);
  expect_served(second, path, png, "image/png");
  expect_served(first, path, png, "image/png");
  // The upload left no directory behind, so the image did not go to disk there.
  EXPECT_FALSE(fs::exists(first.data_dir() / "uploads"));

  // A new photo sent to the second instance replaces the first one for both.
  const std::string gif = bytes("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff");
  auto replacement = upload_photo(second, store, product, gif);
  expect_served(first, replacement, gif, "image/gif");
  // The replacement went through the second instance, so a 404 from the first shows that it
  // doesn't go on serving a copy of its own.
  EXPECT_EQ(first.api().Get(path)->status, 404);
  EXPECT_EQ(second.api().Get(path)->status, 404);
  EXPECT_TRUE(stored_rows(first, path.substr(std::string("/uploads/").size())).empty());

  // Removing the product through the first instance takes its photo away for both.
  ASSERT_EQ(store.del("/products/" + std::to_string(product)).status, 200);
  auto gone = second.api().Get(replacement);
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404);
  EXPECT_EQ(body_of(gone)["error"], "Gambar tidak ditemukan.");
}

TEST(UploadedImages, AProductDeletedOfflineTakesItsPhotoAlong) {
  ServiceProcess service;
  StoreClient store(service, "antre-foto");
  auto product = store.product({{"name", "Gula"}, {"price", 14000}, {"stock", 3}});
  auto path = upload_photo(service, store, product, fixture_png());
  Json change = {{"key", "hapus-gula"},     {"organization_id", store.organization_id()},
                 {"resource", "products"},  {"method", "DELETE"},
                 {"id", product},           {"body", Json::object()},
                 {"before", Json::object()}};
  auto deleted = store.post("/offline/mutations", change);
  ASSERT_EQ(deleted.status, 200) << deleted.body.dump();
  EXPECT_EQ(service.api().Get(path)->status, 404);
  EXPECT_TRUE(stored_rows(service, path.substr(std::string("/uploads/").size())).empty());
  // The product no longer exists by now, so the same answer shows that a change repeated under its
  // key gets the first result back, not an error.
  EXPECT_EQ(store.post("/offline/mutations", change).body, deleted.body);
}

TEST(UploadedImages, EveryByteSurvivesTheRoundTrip) {
  ServiceProcess service;
  StoreClient store(service, "byte-foto");
  auto product = store.product({{"name", "Teh"}, {"price", 500}, {"stock", 1}});
  std::string every_byte;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<char>(i));
  struct Case {
    std::string name;
    std::string content;
    std::string type;
  };
  // Each case starts with its format's signature, which is enough for the expected type; the
  // second is no real picture. It is 6 + 256 + 256 = 518 bytes long, and the row must report that
  // size.
  const std::vector<Case> cases = {
      {"real PNG", fixture_png(), "image/png"},
      {"every byte value after a GIF header", "GIF87a" + every_byte + every_byte, "image/gif"},
      {"JPEG ending in NUL bytes", bytes("\xff\xd8\xff\xe0\0\x10JFIF\0\0\0\0"), "image/jpeg"},
      {"WebP", bytes("RIFF\x1a\0\0\0WEBPVP8L\x0d\0\0\0\x2f\0\0\0\x10\x07\x10\x11\x11"),
       "image/webp"},
  };
  // Guards the fixture itself: without a NUL and a high byte in it, the first case would prove
  // little.
  ASSERT_NE(cases[0].content.find('\0'), std::string::npos);
  ASSERT_NE(cases[0].content.find('\x89'), std::string::npos);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = upload_photo(service, store, product, c.content);
    expect_served(service, path, c.content, c.type);
    auto rows = stored_rows(service, path.substr(std::string("/uploads/").size()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].content_type, c.type);
    EXPECT_EQ(rows[0].size, static_cast<std::int64_t>(c.content.size()));
    EXPECT_TRUE(rows[0].content == c.content);
  }
}

TEST(UploadedImages, FilesOfEarlierVersionsAreImportedAtStart) {
  ScratchDir data("upload-import");
  auto uploads = data.path() / "uploads";
  fs::create_directories(uploads);
  const auto png = fixture_png();
  const std::string image = "0b7f3c2e-5d1a-4c8e-9f60-2a4b6c8d0e1f.png";
  const std::string pretender = "1c2d3e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f.png";
  const std::string note = "catatan.txt";
  // Three files with three fates: the image is imported and its file removed, the pretender has an
  // image's name but not its content, so it stays on disk and is answered with 404, and the note
  // is left as it was.
  write_file(uploads / image, png);
  write_file(uploads / pretender, "bukan gambar");
  write_file(uploads / note, "jangan dihapus");

  ServiceProcess first({"--data-dir", data.path().string()});
  expect_served(first, "/uploads/" + image, png, "image/png");
  EXPECT_FALSE(fs::exists(uploads / image));
  EXPECT_EQ(read_file(uploads / pretender), "bukan gambar");
  EXPECT_EQ(read_file(uploads / note), "jangan dihapus");
  EXPECT_EQ(first.api().Get("/uploads/" + pretender)->status, 404);
  // The import happens at start, so the first process has to end before the file is put back for
  // the second to find.
  first.terminate();

  // As if the last start ended between storing the image and removing its file.
  write_file(uploads / image, png);
  ServiceProcess second(SameDataAs{first});
  expect_served(second, "/uploads/" + image, png, "image/png");
  EXPECT_FALSE(fs::exists(uploads / image));
  auto rows = stored_rows(second, image);
  // The name was already stored by the first start, so importing it again must not add a second
  // row.
  ASSERT_EQ(rows.size(), 1u);
  // The byte count of two-by-two.png, which has to change here if the fixture does.
  EXPECT_EQ(rows[0].size, 80);
  EXPECT_EQ(rows[0].content_type, "image/png");
  EXPECT_EQ(read_file(uploads / pretender), "bukan gambar");
  EXPECT_EQ(read_file(uploads / note), "jangan dihapus");
}

}  // namespace
}  // namespace tavelo::testing
