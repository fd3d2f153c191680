#pragma once

// A test with its own SQLite database file in a fresh temporary directory, removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/sqlite_database.hpp"

namespace tavelo::db {

class TempDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tavelo-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    auto opened = SqliteDatabase::open(dir / "test.sqlite3");
    ASSERT_TRUE(opened) << opened.error();
    db = std::move(*opened);
  }
  void TearDown() override {
    db.reset();
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::unique_ptr<SqliteDatabase> db;
};

}  // namespace tavelo::db
