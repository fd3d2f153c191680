/*
 * Exercises the SQLite layer against a temporary database file: connection settings, migrations,
 * rollback, parameter binding, and how writers share the file. Work goes through transact, whose
 * callback commits by returning a value and rolls back by returning an error. The concurrency
 * tests judge the result by counters of the database object as well as by rows: busy_waits shows
 * whether SQLite itself had to wait for a lock, commits and checkpoints show how the log was used.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "db/migrations.hpp"
#include "db/sqlite_database.hpp"
#include "group_commit_case.hpp"
#include "temp_database_test.hpp"

namespace tavelo::db {
namespace {

class Storage : public TempDatabaseTest {
 protected:
  std::string single_text(const std::string& sql, const std::string& column = "n") {
    auto value =
        transact(*db, Access::read, [&](Connection& c) -> std::expected<std::string, std::string> {
          auto rows = c.query(sql);
          if (!rows) return std::unexpected(rows.error());
          return rows->front().text(column);
        });
    EXPECT_TRUE(value) << value.error();
    return value.value_or("");
  }
};

// The tests below lean on two constraints: names in things are UNIQUE, so each insert needs its
// own, and parts rows follow their thing when it is deleted.
const std::vector<Migration> kMigrations = {
    {1, "things", "CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"},
    {2, "parts",
     "CREATE TABLE parts (id INTEGER PRIMARY KEY, "
     "thing_id INTEGER NOT NULL REFERENCES things(id) ON DELETE CASCADE);"},
};

// WAL mode is kept in the database file, but synchronous and foreign_keys belong to a single
// connection and have to be set whenever one is opened.
TEST_F(Storage, DurableSettingsOnEveryConnection) {
  EXPECT_EQ(single_text("PRAGMA journal_mode", "journal_mode"), "wal");
  EXPECT_EQ(single_text("PRAGMA synchronous", "synchronous"), "2");  // FULL
  EXPECT_EQ(single_text("PRAGMA foreign_keys", "foreign_keys"), "1");
}

TEST_F(Storage, MigrationsApplyOnceInOrder) {
  auto first = migrate(*db, kMigrations);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(*first, 2);
  auto again = migrate(*db, kMigrations);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, 0);
  // Both versions are already applied here, yet a list that runs 2, 1 must still be refused rather
  // than count as nothing to do.
  auto out_of_order = migrate(*db, {kMigrations[1], kMigrations[0]});
  EXPECT_FALSE(out_of_order);
}

TEST_F(Storage, FailedMigrationLeavesNoTrace) {
  // The first statement is valid and only the second breaks, so table a would remain if the script
  // were not undone as a whole.
  auto broken = migrate(*db, {{1, "broken", "CREATE TABLE a (id INTEGER); CREATE TABLE oops ("}});
  ASSERT_FALSE(broken);
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM sqlite_master WHERE name = 'a'"), "0");
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM schema_migrations"), "0");
}

TEST_F(Storage, ErrorInsideTransactionRollsEverythingBack) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  auto failed = transact(*db, Access::write, [](Connection& c) -> std::expected<int, std::string> {
    if (!c.execute("INSERT INTO things (name) VALUES (?)", {std::string("first")})) {
      return std::unexpected("insert failed");
    }
    // The insert has succeeded by now; returning an error is what undoes it, and the caller gets
    // this same text back.
    return std::unexpected("the request was refused");
  });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "the request was refused");
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM things"), "0");
}

TEST_F(Storage, ParametersAreBoundNotSpliced) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  // Pasted into the SQL text, the quote would end the literal and the rest would run as
  // statements. Bound, it is stored and returned character for character.
  const std::string tricky = "x'); DROP TABLE things; --";
  auto stored =
      transact(*db, Access::write, [&](Connection& c) -> std::expected<std::string, std::string> {
        auto rows = c.query("INSERT INTO things (name) VALUES (?) RETURNING name", {tricky});
        if (!rows) return std::unexpected(rows.error());
        return rows->front().text("name");
      });
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(*stored, tricky);
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM things"), "1");
}

// Holds the write lock of `holder` until `waiter` has asked for it and either met the busy
// file (SQLite's own waiting) or had ample time to, then lets both finish.
void write_while_another_waits(SqliteDatabase& holder, SqliteDatabase& waiter) {
  std::atomic<bool> holding{false};
  std::atomic<bool> asked{false};
  std::thread first([&] {
    auto done =
        transact(holder, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES ('first')"))
            return std::unexpected("insert");
          // Set only after the insert, when this transaction surely has the write lock; the second
          // thread is not started before that.
          holding = true;
          while (!asked) std::this_thread::yield();
          // `asked` is raised just before the waiter calls transact, so it does not prove that the
          // waiter has met the lock. The loop gives it up to 200 sleeps of 1 ms and ends early
          // once busy_waits moves, which requires a waiter whose counter is still 0.
          for (int i = 0; i < 200 && waiter.busy_waits() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          return {};
        });
    EXPECT_TRUE(done) << done.error();
  });
  while (!holding) std::this_thread::yield();
  std::thread second([&] {
    asked = true;
    auto done =
        transact(waiter, Access::write, [](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES ('second')"))
            return std::unexpected("insert");
          return {};
        });
    EXPECT_TRUE(done) << done.error();
  });
  first.join();
  second.join();
}

TEST_F(Storage, WritersOfOneProcessTakeTurnsWithoutSleeping) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  // With one object as both holder and waiter, the second writer must queue inside the process, so
  // the counter stays at 0 and the holder's loop runs its full length.
  write_while_another_waits(*db, *db);
  EXPECT_EQ(db->busy_waits(), 0u);

  constexpr int kWriters = 8;
  constexpr int kEach = 25;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        // Names run from "0-0" to "7-24", distinct across threads, so the UNIQUE constraint cannot
        // refuse one.
        auto name = std::to_string(w) + "-" + std::to_string(i);
        auto done =
            transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
              // The count is not used, but reading first matters: in WAL mode a transaction that
              // began as a reader cannot turn into a writer once another has committed after its
              // snapshot. A write transaction must therefore have its turn before its first
              // statement.
              auto seen = c.query("SELECT COUNT(*) AS n FROM things");
              if (!seen) return std::unexpected(seen.error());
              if (!c.execute("INSERT INTO things (name) VALUES (?)", {name}))
                return std::unexpected("insert");
              return {};
            });
        EXPECT_TRUE(done) << done.error();
      }
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(db->busy_waits(), 0u);
  // The two rows of write_while_another_waits plus 8 * 25 make 202.
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM things"), std::to_string(2 + kWriters * kEach));
}

TEST_F(Storage, QueuedWritersShareACommitAndKeepTheirOwnOutcome) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  // The counters are passed as functions so that they can be read while the writers are running,
  // not just once before the call.
  expect_queued_writers_share_a_commit(
      *db, [&] { return db->commits(); }, [&] { return db->queued_writers(); });
  EXPECT_EQ(db->busy_waits(), 0u);
}

// A lone writer is not held back for a group.
TEST_F(Storage, ALoneWriterCommitsAtOnce) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  auto commits_before = db->commits();
  for (int i = 0; i < 3; ++i) {
    auto done =
        transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES (?)", {std::to_string(i)}))
            return std::unexpected("insert");
          return {};
        });
    ASSERT_TRUE(done) << done.error();
    // Checked after each transact returns, so the commit must be done by then: the difference goes
    // 1, 2, 3.
    EXPECT_EQ(db->commits() - commits_before, static_cast<std::uint64_t>(i + 1));
  }
}

// A full write-ahead log is copied back into the database file beside the writers, and the log
// then starts over instead of growing without end.
TEST_F(Storage, AFullLogIsCopiedBackAndStartsOver) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  // The name is stored in the table and again in its UNIQUE index, so 1100 rows send about 8.8
  // million characters through the log.
  std::string page_of_text(4000, 'x');
  for (int i = 0; i < 1100; ++i) {
    auto done =
        transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES (?)",
                         {std::to_string(i) + page_of_text}))
            return std::unexpected("insert");
          return {};
        });
    ASSERT_TRUE(done) << done.error();
  }
  // The copying runs beside the writers and may end after the last insert, so this polls every 10
  // ms for up to about 10 seconds.
  for (int waited = 0; db->checkpoints() == 0 && waited < 10000; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(db->checkpoints(), 1u);
  // A finished checkpoint does not shorten the log by itself; SQLite starts over at its beginning
  // with the next write, which this insert provides.
  auto done = transact(*db, Access::write, [](Connection& c) -> std::expected<void, std::string> {
    if (!c.execute("INSERT INTO things (name) VALUES ('after')")) return std::unexpected("insert");
    return {};
  });
  ASSERT_TRUE(done) << done.error();

  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir / "test.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> other(raw, &sqlite3_close_v2);
  int frames = -1;
  int copied = -1;
  // A passive checkpoint waits for nobody and reports how many frames the log holds. After the
  // restart only the last small write should be in it, far below the 1100 commits made before.
  ASSERT_EQ(sqlite3_wal_checkpoint_v2(raw, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied),
            SQLITE_OK);
  EXPECT_LT(frames, 100);
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM things"), "1101");
}

TEST_F(Storage, AWriterOfAnotherProcessWaitsForTheLock) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  // A second database object on the same file shares no turn with the first, as another
  // process would not.
  auto other = SqliteDatabase::open(dir / "test.sqlite3");
  ASSERT_TRUE(other) << other.error();
  write_while_another_waits(*db, **other);
  // The opposite of the one-process case: the two objects have no common queue, so the waiter has
  // to run into SQLite's lock.
  EXPECT_GT((*other)->busy_waits(), 0u);
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM things"), "2");
}

TEST_F(Storage, ForeignKeysCascade) {
  ASSERT_TRUE(migrate(*db, kMigrations));
  auto done = transact(*db, Access::write, [](Connection& c) -> std::expected<void, std::string> {
    if (!c.execute("INSERT INTO things (id, name) VALUES (1, 'a')")) return std::unexpected("a");
    if (!c.execute("INSERT INTO parts (thing_id) VALUES (1)")) return std::unexpected("b");
    // No thing 99 exists, so here success is the error. The refused statement undoes only itself;
    // the transaction goes on to the DELETE and commits.
    if (c.execute("INSERT INTO parts (thing_id) VALUES (99)"))
      return std::unexpected("orphan stored");
    if (!c.execute("DELETE FROM things WHERE id = 1")) return std::unexpected("c");
    return {};
  });
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(single_text("SELECT COUNT(*) AS n FROM parts"), "0");
}

}  // namespace
}  // namespace tavelo::db
