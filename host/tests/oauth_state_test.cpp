/*
 * Covers the login state kept between starting and finishing a sign-in: its syntax, the "<seconds>
 * <state>" file format and the store that holds it in memory and on disk. The store tests inject a
 * directory provider and a clock, so expiry and file failures can be produced without waiting or
 * touching real user data. Writing a file before making a store plays the part of a restart, since
 * the new store begins with empty memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "oauth/oauth_state_store.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tavelo::oauth;

// Three valid states: a typical UUID, then the shortest and longest accepted lengths, 20 and 64.
const std::string kUuid = "3f2c7a9e-1b4d-4c8e-9a6f-0d2e5b7c1a93";
const std::string kState20(20, 'a');
const std::string kState64(64, 'Z');

// An empty now stands for a clock set before the epoch, which yields no usable time.
struct FileCase {
  std::string content;
  std::optional<std::uint64_t> now;
  std::optional<std::uint64_t> created;  // empty: the file is refused
};

class StateFile : public testing::TestWithParam<FileCase> {};

TEST_P(StateFile, ParsesOnlyWellFormedFreshStates) {
  const auto parsed = parse_state_file(GetParam().content, GetParam().now);
  // Must be fatal, as a mismatch would make the comparison below dereference an empty optional.
  ASSERT_EQ(parsed.has_value(), GetParam().created.has_value()) << GetParam().content;
  if (parsed) {
    EXPECT_EQ(parsed->created, *GetParam().created);
  }
}

// A state is fresh up to and including 900 seconds: at 1000, a stamp of 100 passes and 99 does
// not. One leading plus sign and surrounding whitespace are tolerated, but the separator must be
// exactly one space, not two and not a tab. 18446744073709551616 is 2 to the power 64, one more
// than the stamp's type can hold, so it must be refused rather than wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, StateFile,
    testing::Values(
        FileCase{"1000 " + kUuid, 1000, 1000}, FileCase{"1000 " + kState20, 1000, 1000},
        FileCase{"1000 " + kState64, 1000, 1000}, FileCase{"+1000 " + kUuid, 1000, 1000},
        FileCase{"  1000 " + kUuid + "\n", 1000, 1000},
        FileCase{"100 " + kUuid, 1000, 100},          // 900 s old: still fresh
        FileCase{"99 " + kUuid, 1000, std::nullopt},  // 901 s old
        FileCase{"5000 " + kUuid, 1000, 5000},        // from the future: age 0
        FileCase{"1 " + kUuid, std::nullopt, 1},      // clock before the epoch
        FileCase{"-1000 " + kUuid, 1000, std::nullopt}, FileCase{"+ " + kUuid, 1000, std::nullopt},
        FileCase{"++1000 " + kUuid, 1000, std::nullopt}, FileCase{"1000", 1000, std::nullopt},
        FileCase{"", 1000, std::nullopt}, FileCase{"1000  " + kUuid, 1000, std::nullopt},
        FileCase{"1000\t" + kUuid, 1000, std::nullopt},
        FileCase{"1000 " + std::string(19, 'a'), 1000, std::nullopt},
        FileCase{"1000 " + std::string(65, 'a'), 1000, std::nullopt},
        FileCase{"1000 " + std::string(30, 'a') + "_", 1000, std::nullopt},
        FileCase{"1000 " + kUuid + " extra", 1000, std::nullopt},
        FileCase{"abc " + kUuid, 1000, std::nullopt},
        FileCase{"18446744073709551616 " + kUuid, 1000, std::nullopt},
        FileCase{"0x10 " + kUuid, 1000, std::nullopt}));

// The last two strings have an acceptable length, so the accented letter and the space are what
// gets them refused.
TEST(StateValidity, LengthAndCharacters) {
  EXPECT_TRUE(is_valid_state(kUuid));
  EXPECT_TRUE(is_valid_state(kState20));
  EXPECT_TRUE(is_valid_state(kState64));
  EXPECT_FALSE(is_valid_state(std::string(19, 'a')));
  EXPECT_FALSE(is_valid_state(std::string(65, 'a')));
  EXPECT_FALSE(is_valid_state(std::string(25, 'a') + "\xC3\xA9"));
  EXPECT_FALSE(is_valid_state(std::string(25, 'a') + " "));
}

class OAuthStateStoreTest : public testing::Test {
 protected:
  // The process id and test name keep parallel runs apart, and leftovers under the same name are
  // removed first. The data directory itself is not created here, so tests can put an obstacle in
  // its place.
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("tavelo-oauth-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    directory_ = root_ / "data" / "studio.orvel.tavelo";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Both callbacks capture the fixture, so a later change to now_ is seen by a store that already
  // exists. The directory is created on request, and a failure comes back as the system's message
  // instead of an exception.
  OAuthStateStore make_store() {
    return OAuthStateStore(
        [this]() -> std::expected<fs::path, std::string> {
          std::error_code ec;
          fs::create_directories(directory_, ec);
          if (ec) return std::unexpected(ec.message());
          return directory_;
        },
        [this] { return now_; });
  }
  fs::path file() const { return directory_ / "oauth-state.txt"; }
  std::string read_file() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Creates the directory itself, because it runs before a store has asked for it.
  void write_file(const std::string& content) {
    fs::create_directories(directory_);
    std::ofstream(file(), std::ios::binary) << content;
  }

  fs::path root_;
  fs::path directory_;
  std::optional<std::uint64_t> now_ = 1'700'000'000;
};

TEST_F(OAuthStateStoreTest, StoresInMemoryAndFile) {
  auto store = make_store();
  ASSERT_TRUE(store.store(kUuid).has_value());
  EXPECT_EQ(read_file(), "1700000000 " + kUuid);
  EXPECT_EQ(store.peek(), kUuid);
}

// Validation has to come before any change: after two refused values both the file and the memory
// still hold the first state.
TEST_F(OAuthStateStoreTest, RefusesInvalidStateAndChangesNothing) {
  auto store = make_store();
  ASSERT_TRUE(store.store(kUuid).has_value());
  for (const auto& bad : {std::string(19, 'a'), std::string(65, 'a')}) {
    const auto refused = store.store(bad);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "State login tidak valid.");
  }
  EXPECT_EQ(read_file(), "1700000000 " + kUuid);
  EXPECT_EQ(store.peek(), kUuid);
}

// The stamp is 500 seconds old, so the file is accepted. Deleting it after the first peek shows
// that the second answer comes from memory.
TEST_F(OAuthStateStoreTest, AfterRestartReadsFreshFileIntoMemory) {
  write_file("+1699999500 " + kUuid);
  auto store = make_store();
  EXPECT_EQ(store.peek(), kUuid);
  fs::remove(file());
  EXPECT_EQ(store.peek(), kUuid);  // kept in memory
}

// The contents are a state that is too short, a stamp 901 seconds old, a negative stamp and a
// state with no stamp. Each gets a new store, so nothing remembered from the previous round can
// hide the result.
TEST_F(OAuthStateStoreTest, DeletesMalformedOrStaleFile) {
  for (const auto& content :
       {"1700000000 " + std::string(19, 'a'), "1699999099 " + kUuid, "-5 " + kUuid, kUuid}) {
    write_file(content);
    auto store = make_store();
    EXPECT_EQ(store.peek(), std::nullopt) << content;
    EXPECT_FALSE(fs::exists(file())) << content;
  }
}

// The bytes FF FE are not valid UTF-8. Such a file yields no state but is kept, unlike one that
// reads as text and fails to parse.
TEST_F(OAuthStateStoreTest, LeavesUnreadableFileAlone) {
  write_file("1700000000 \xFF\xFE" + kUuid);
  auto store = make_store();
  EXPECT_EQ(store.peek(), std::nullopt);
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(OAuthStateStoreTest, StaleMemoryFallsBackToFile) {
  auto store = make_store();
  ASSERT_TRUE(store.store(kUuid).has_value());
  // 901 seconds after storing, one past the limit. The file carries the same stamp as the memory,
  // so the fallback finds it stale too and deletes it.
  now_ = 1'700'000'901;
  EXPECT_EQ(store.peek(), std::nullopt);
  EXPECT_FALSE(fs::exists(file()));
}

// Without a usable time the stamp is written as 0, and the age check does not apply when reading
// back.
TEST_F(OAuthStateStoreTest, ClockBeforeEpochKeepsEverythingFresh) {
  now_ = std::nullopt;
  auto store = make_store();
  ASSERT_TRUE(store.store(kUuid).has_value());
  EXPECT_EQ(read_file(), "0 " + kUuid);
  EXPECT_EQ(store.peek(), kUuid);
}

// A regular file named "data" makes creating the directory beneath it fail. Storing still
// succeeds, with the state held in memory alone.
TEST_F(OAuthStateStoreTest, WithoutDataDirectoryKeepsStateInMemory) {
  fs::create_directories(root_);
  std::ofstream(root_ / "data") << "a file where the directory should be";
  auto store = make_store();
  EXPECT_TRUE(store.store(kUuid).has_value());
  EXPECT_EQ(store.peek(), kUuid);
}

// Here the directory exists but the file cannot be opened for writing, so store reports the error.
// Memory is updated even so, and peek still returns the state.
TEST_F(OAuthStateStoreTest, UnwritableFileRejectsWithSystemTextAndKeepsMemory) {
  fs::create_directories(file());  // a directory in the file's place
  auto store = make_store();
  const auto failed = store.store(kUuid);
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), "Is a directory");
  EXPECT_EQ(store.peek(), kUuid);
}

// Both copies have to go: a remaining file would be read back by the next peek.
TEST_F(OAuthStateStoreTest, ClearForgetsMemoryAndFile) {
  auto store = make_store();
  ASSERT_TRUE(store.store(kUuid).has_value());
  store.clear();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(store.peek(), std::nullopt);
}

}  // namespace
