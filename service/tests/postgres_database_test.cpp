// The PostgreSQL backend against a real throw-away cluster: statements written for SQLite,
// values both ways, transactions kept or dropped, and serialization conflicts run again.

#include "db/postgres_database.hpp"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <latch>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db/open_database.hpp"
#include "db/schema.hpp"
#include "db/store_turn.hpp"
#include "group_commit_case.hpp"
#include "test_postgres.hpp"

namespace tavelo::db {
namespace {

using testing::TestDatabase;

class Postgres : public ::testing::Test {
 protected:
  void SetUp() override {
    database = std::make_unique<TestDatabase>();
    auto opened = PostgresDatabase::open(database->url());
    ASSERT_TRUE(opened) << opened.error();
    db = std::move(*opened);
  }

  Rows rows_of(const std::string& sql, const Params& params = {}) {
    auto rows = transact(*db, Access::read, [&](Connection& c) { return c.query(sql, params); });
    EXPECT_TRUE(rows) << rows.error();
    return rows.value_or(Rows{});
  }

  void script(const std::string& sql) {
    auto ran = transact(*db, Access::write, [&](Connection& c) { return c.execute_script(sql); });
    ASSERT_TRUE(ran) << ran.error();
  }

  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<PostgresDatabase> db;
};

TEST_F(Postgres, PlaceholdersAreNumberedOutsideQuotesAndComments) {
  auto rows = rows_of(
      "SELECT CAST(?2 AS TEXT) AS second, ?1 AS first, ? AS third, "
      "'?' AS quoted, 'it''s ?1' AS doubled, 5 AS \"what?\" /* ? */ -- ?\n"
      ", ?1 + 1 AS first_again",
      {std::int64_t{7}, std::string("dua"), std::int64_t{3}});
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows.front();
  EXPECT_EQ(row.text("second"), "dua");
  EXPECT_EQ(row.optional_integer("first"), 7);
  EXPECT_EQ(row.optional_integer("third"), 3);
  EXPECT_EQ(row.text("quoted"), "?");
  EXPECT_EQ(row.text("doubled"), "it's ?1");
  EXPECT_EQ(row.optional_integer("what?"), 5);
  EXPECT_EQ(row.optional_integer("first_again"), 8);

  auto too_few = transact(*db, Access::read, [](Connection& c) {
    return c.query("SELECT ? AS a, ? AS b", {std::int64_t{1}});
  });
  EXPECT_FALSE(too_few);
}

TEST_F(Postgres, ValuesComeBackAsTheyWentIn) {
  script(
      "CREATE TABLE kinds (id BIGSERIAL PRIMARY KEY, big BIGINT, small INTEGER, ratio DOUBLE "
      "PRECISION, name TEXT, flag BOOLEAN, amount NUMERIC)");
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  const std::string name = "Kopi susu \xe2\x98\x95 'gula aren'; DROP TABLE kinds; --";
  auto inserted = transact(*db, Access::write, [&](Connection& c) {
    return c.query(
        "INSERT INTO kinds (big, small, ratio, name, flag, amount) VALUES (?, ?, ?, ?, ?, ?) "
        "RETURNING id",
        {largest, std::int64_t{-12}, 0.1, name, std::string("true"), std::string("12500.75")});
  });
  ASSERT_TRUE(inserted) << inserted.error();
  auto id = inserted->front().integer("id");
  EXPECT_EQ(id, 1);
  ASSERT_TRUE(transact(*db, Access::write, [&](Connection& c) {
    return c.execute("INSERT INTO kinds (big, name, amount) VALUES (?, ?, ?)",
                     {std::int64_t{-5}, std::monostate{}, 1e300});
  }));

  auto rows = rows_of("SELECT * FROM kinds WHERE id = ?", {id});
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows.front();
  EXPECT_EQ(row.optional_integer("big"), largest);
  EXPECT_EQ(row.optional_integer("small"), -12);
  EXPECT_EQ(row.real("ratio"), 0.1);
  EXPECT_EQ(row.text("ratio"), "0.100000");  // a double, not text
  EXPECT_EQ(row.text("name"), name);
  EXPECT_EQ(row.optional_integer("name"), std::nullopt);
  EXPECT_EQ(row.optional_integer("flag"), 1);
  EXPECT_EQ(row.real("amount"), 12500.75);

  auto figures = rows_of(
      "SELECT SUM(big) AS whole_sum, SUM(amount) AS mixed_sum, COUNT(*) AS n, "
      "bool_and(flag) AS all_flags, MAX(name) AS top_name, "
      "SUM(CASE WHEN name IS NULL THEN 1 ELSE 0 END) AS nameless FROM kinds WHERE big < 0");
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures.front().text("whole_sum"), "-5");
  EXPECT_EQ(figures.front().optional_integer("nameless"), 1);
  EXPECT_EQ(figures.front().optional_integer("n"), 1);
  EXPECT_TRUE(figures.front().is_null("all_flags"));
  EXPECT_TRUE(figures.front().is_null("top_name"));
  EXPECT_EQ(figures.front().real("mixed_sum"), 1e300);

  // Sums and averages of integers are numerics: whole ones read as integers, others as reals.
  auto sums = rows_of(
      "SELECT SUM(v) AS whole, AVG(v) AS whole_average, AVG(v + 1) AS shifted_average, SUM(w) AS "
      "narrow "
      "FROM (VALUES (CAST(2 AS BIGINT), CAST(1 AS INTEGER)), (4, 2)) AS t(v, w)");
  ASSERT_EQ(sums.size(), 1u);
  EXPECT_EQ(sums.front().text("whole"), "6");
  EXPECT_EQ(sums.front().text("whole_average"), "3");
  EXPECT_EQ(sums.front().text("narrow"), "3");
  EXPECT_EQ(sums.front().real("shifted_average"), 4.0);
  auto fraction = rows_of("SELECT AVG(v) AS a FROM (VALUES (1), (2)) AS t(v)");
  EXPECT_EQ(fraction.front().text("a"), "1.500000");
}

TEST_F(Postgres, ExecuteCountsChangedRowsAndFalseRollsBack) {
  script(
      "CREATE TABLE items (id INTEGER PRIMARY KEY, stock BIGINT NOT NULL); "
      "INSERT INTO items VALUES (1, 5), (2, 5), (3, 0)");
  auto changed = transact(*db, Access::write, [](Connection& c) {
    return c.execute("UPDATE items SET stock = stock - 1 WHERE stock > ?", {std::int64_t{0}});
  });
  ASSERT_TRUE(changed) << changed.error();
  EXPECT_EQ(*changed, 2);

  auto refused = transact(*db, Access::write, [](Connection& c) -> std::expected<int, std::string> {
    if (!c.execute("UPDATE items SET stock = 100")) return std::unexpected("update failed");
    return std::unexpected("stok tidak cukup");
  });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "stok tidak cukup");
  auto stock = rows_of("SELECT SUM(stock) AS total FROM items");
  EXPECT_EQ(stock.front().optional_integer("total"), 8);

  auto read_only =
      transact(*db, Access::read, [](Connection& c) { return c.execute("DELETE FROM items"); });
  ASSERT_FALSE(read_only);
  EXPECT_NE(read_only.error().find("read-only"), std::string::npos) << read_only.error();
  EXPECT_EQ(rows_of("SELECT COUNT(*) AS n FROM items").front().optional_integer("n"), 3);
}

TEST_F(Postgres, AFailedStatementSpoilsTheWholeTransaction) {
  script("CREATE TABLE names (name TEXT PRIMARY KEY)");
  auto kept = db->run(Access::write, [](Connection& c) {
    (void)c.execute("INSERT INTO names VALUES (?)", {std::string("satu")});
    // A failure the work chooses to ignore: PostgreSQL has already given up the transaction.
    (void)c.execute("INSERT INTO names VALUES (?)", {std::string("satu")});
    return true;
  });
  ASSERT_FALSE(kept);
  EXPECT_EQ(rows_of("SELECT COUNT(*) AS n FROM names").front().optional_integer("n"), 0);

  auto broken = transact(*db, Access::write, [](Connection& c) {
    return c.execute_script("CREATE TABLE a (id INTEGER); CREATE TABLE names (x INTEGER)");
  });
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("already exists"), std::string::npos) << broken.error();
  EXPECT_EQ(rows_of("SELECT COUNT(*) AS n FROM pg_tables WHERE tablename = 'a'")
                .front()
                .optional_integer("n"),
            0);
}

// Cashiers each check that another is still on duty and then go home. Run one after the
// other, the last one finds herself alone and stays; run at once without care, all of them
// could read "two or more on duty" and all go home. Writers take turns, so the serial result
// holds however many try together.
TEST_F(Postgres, ConcurrentReadThenWriteTransactionsEndInTheSerialResult) {
  const std::vector<std::string> cashiers = {"ani", "budi", "citra", "dewi", "eka", "fajar"};
  std::string rows;
  for (const auto& cashier : cashiers) rows += (rows.empty() ? "('" : ", ('") + cashier + "', 1)";
  script(
      "CREATE TABLE duty (cashier TEXT PRIMARY KEY, on_duty BIGINT NOT NULL); "
      "INSERT INTO duty VALUES " +
      rows);
  std::latch start(static_cast<std::ptrdiff_t>(cashiers.size()));
  std::vector<std::expected<bool, std::string>> went_home(cashiers.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < cashiers.size(); ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      went_home[i] =
          transact(*db, Access::write, [&](Connection& c) -> std::expected<bool, std::string> {
            auto on = c.query("SELECT SUM(on_duty) AS n FROM duty");
            if (!on) return std::unexpected(on.error());
            if (on->front().integer("n") < 2) return false;
            auto left = c.execute("UPDATE duty SET on_duty = 0 WHERE cashier = ?", {cashiers[i]});
            if (!left) return std::unexpected(left.error());
            return true;
          });
    });
  }
  for (auto& thread : threads) thread.join();
  std::size_t home = 0;
  for (const auto& answer : went_home) {
    ASSERT_TRUE(answer) << answer.error();
    home += *answer ? 1 : 0;
  }
  EXPECT_EQ(home, cashiers.size() - 1);
  EXPECT_EQ(rows_of("SELECT SUM(on_duty) AS n FROM duty").front().optional_integer("n"), 1);
}

TEST_F(Postgres, QueuedWritersShareACommitAndKeepTheirOwnOutcome) {
  script(
      "CREATE TABLE things (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
      "name TEXT NOT NULL UNIQUE)");
  expect_queued_writers_share_a_commit(
      *db, [&] { return db->commits(); }, [&] { return db->queued_writers(); });
}

// A statement PostgreSQL cancels spoils the transaction every writer of its group shares: all
// of them run again, also those whose own work went well, and each is stored once.
TEST_F(Postgres, ACancelledGroupRunsEveryWriterOfItAgain) {
  script(
      "CREATE TABLE things (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
      "name TEXT NOT NULL UNIQUE); "
      "CREATE TABLE counter (id BIGINT PRIMARY KEY, n BIGINT NOT NULL); "
      "INSERT INTO counter VALUES (1, 0)");
  std::atomic<int> first_runs{0};
  std::atomic<bool> first_inside{false};
  std::atomic<bool> release_first{false};
  std::thread first([&] {
    auto done =
        transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES ('first')")) return std::unexpected("i");
          if (++first_runs == 1) {
            first_inside = true;
            while (!release_first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          return {};
        });
    EXPECT_TRUE(done) << done.error();
  });
  while (!first_inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // A writer outside every service, which takes no turn, changes the counter after the group's
  // snapshot: the next writer of the group to change it is cancelled.
  std::unique_ptr<PGconn, decltype(&PQfinish)> outsider(PQconnectdb(database->url().c_str()),
                                                        &PQfinish);
  ASSERT_EQ(PQstatus(outsider.get()), CONNECTION_OK);
  std::unique_ptr<PGresult, decltype(&PQclear)> bumped(
      PQexec(outsider.get(), "UPDATE counter SET n = n + 100 WHERE id = 1"), &PQclear);
  ASSERT_EQ(PQresultStatus(bumped.get()), PGRES_COMMAND_OK);

  constexpr int kWriters = 5;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      auto done =
          transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
            if (!c.execute("INSERT INTO things (name) VALUES (?)", {"w" + std::to_string(w)}))
              return std::unexpected("insert");
            auto counted = c.execute("UPDATE counter SET n = n + 1 WHERE id = 1");
            if (!counted) return std::unexpected(counted.error());
            return {};
          });
      EXPECT_TRUE(done) << done.error();
    });
  }
  // Every writer waits behind the first before it ends its work.
  while (db->queued_writers() < kWriters) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  release_first = true;
  first.join();
  for (auto& w : writers) w.join();

  EXPECT_EQ(first_runs, 2);
  EXPECT_EQ(names_of_things(*db),
            (std::vector<std::string>{"first", "w0", "w1", "w2", "w3", "w4"}));
  EXPECT_EQ(rows_of("SELECT n FROM counter").front().optional_integer("n"), 105);
}

// While one writer of a store holds its turn, a writer of another store gets through at once,
// and a writer of the same store in another instance on the database waits for the turn.
TEST_F(Postgres, WritersOfDifferentStoresNeverWaitForEachOther) {
  script("CREATE TABLE notes (store TEXT NOT NULL, note TEXT NOT NULL)");
  auto other_instance = PostgresDatabase::open(database->url());
  ASSERT_TRUE(other_instance) << other_instance.error();
  auto note = [](
                  Database& on, const std::string& store, const std::string& text,
                  const std::function<void()>& inside = [] {}) {
    return transact_in_store(
        on, store, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          auto added = c.execute("INSERT INTO notes VALUES (?, ?)", {store, text});
          if (!added) return std::unexpected(added.error());
          inside();
          return {};
        });
  };
  std::latch holding(1);
  std::latch release(1);
  std::thread holder([&] {
    auto done = note(*db, "toko-a", "pertama", [&] {
      holding.count_down();
      release.wait();
    });
    EXPECT_TRUE(done) << done.error();
  });
  holding.wait();
  // Another store, on this instance and on the other: neither waits for store A's turn.
  auto here = note(*db, "toko-b", "di sini");
  ASSERT_TRUE(here) << here.error();
  auto there = note(**other_instance, "toko-c", "di sana");
  ASSERT_TRUE(there) << there.error();
  // Store A on the other instance waits on the database for A's turn.
  std::thread same_store([&] {
    auto done = note(**other_instance, "toko-a", "kedua");
    EXPECT_TRUE(done) << done.error();
  });
  auto waiting_for_turn = [&] {
    return rows_of(
               "SELECT COUNT(*) AS n FROM pg_locks WHERE locktype = 'advisory' AND NOT granted "
               "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
        .front()
        .integer("n");
  };
  while (waiting_for_turn() == 0) std::this_thread::yield();
  release.count_down();
  holder.join();
  same_store.join();
  auto notes = rows_of("SELECT note FROM notes WHERE store = 'toko-a' ORDER BY note");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].text("note"), "kedua");
  EXPECT_EQ(notes[1].text("note"), "pertama");
}

// Instances of a new deployment start together on an empty database; every one of them must
// come up with the schema applied once.
TEST_F(Postgres, ServicesStartingTogetherMigrateOneAfterTheOther) {
  Settings settings;
  settings.database_url = database->url();
  std::vector<std::expected<std::unique_ptr<Database>, std::string>> opened(4);
  std::vector<std::thread> starts;
  for (auto& slot : opened) starts.emplace_back([&] { slot = open_database(settings); });
  for (auto& s : starts) s.join();
  for (const auto& o : opened) ASSERT_TRUE(o) << o.error();
  auto applied = rows_of("SELECT COUNT(*) AS n FROM schema_migrations");
  EXPECT_EQ(applied.front().optional_integer("n"),
            static_cast<std::int64_t>(all_migrations().size()));
}

TEST_F(Postgres, ABrokenConnectionIsReplaced) {
  ASSERT_EQ(rows_of("SELECT 1 AS n").size(), 1u);
  testing::run_as_admin(
      "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = '" +
      database->name() + "'");
  auto rows = rows_of("SELECT 2 AS n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().optional_integer("n"), 2);
}

// A connection new to writing prepares every statement and fills the server's caches while the
// whole group waits on it; readers coming and going must not hand writers such a connection.
TEST_F(Postgres, WritersGoOnOnTheConnectionTheyWroteOn) {
  auto backend_of = [&](Access access) {
    return transact(*db, access, [](Connection& c) -> std::expected<std::int64_t, std::string> {
      auto rows = c.query("SELECT pg_backend_pid() AS pid");
      if (!rows) return std::unexpected(rows.error());
      return rows->front().integer("pid");
    });
  };
  auto wrote_on = backend_of(Access::write);
  ASSERT_TRUE(wrote_on) << wrote_on.error();
  // Two readers at once, the second ending last: the connection given back last is a reader's.
  std::latch both_reading(2);
  std::latch first_done(1);
  auto read_while = [&](auto&& hold) {
    auto read = transact(*db, Access::read, [&](Connection& c) -> std::expected<void, std::string> {
      if (auto rows = c.query("SELECT 1 AS n"); !rows) return std::unexpected(rows.error());
      hold();
      return {};
    });
    EXPECT_TRUE(read) << read.error();
  };
  std::thread first([&] {
    read_while([&] { both_reading.arrive_and_wait(); });
    first_done.count_down();
  });
  std::thread second([&] {
    read_while([&] {
      both_reading.arrive_and_wait();
      first_done.wait();
    });
  });
  first.join();
  second.join();
  for (int write = 0; write < 3; ++write) {
    auto again = backend_of(Access::write);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, *wrote_on);
  }
}

TEST_F(Postgres, FailuresNeverShowThePassword) {
  auto url = database->url();
  auto at = url.find('@');
  ASSERT_NE(at, std::string::npos);
  auto with_password = url.substr(0, at) + ":kata-sandi-rahasia" +
                       url.substr(at, url.rfind('/') - at) + "/tidak_ada";
  auto opened = PostgresDatabase::open(with_password);
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("tidak_ada"), std::string::npos) << opened.error();
  EXPECT_EQ(opened.error().find("kata-sandi-rahasia"), std::string::npos) << opened.error();
}

// URLs whose password libpq quotes when it cannot read them: as an invalid escape, or as part of
// a host name when an "@" of the password splits the URL in the wrong place.
TEST_F(Postgres, MalformedUrlsNeverShowThePassword) {
  const std::string port = database->url().substr(
      database->url().rfind(':') + 1, database->url().rfind('/') - database->url().rfind(':') - 1);
  const std::pair<std::string, std::string> cases[] = {
      {"postgresql://kasir:rahasia%zz@127.0.0.1:" + port + "/t", "rahasia"},
      {"postgresql://kasir:ra@hasia@127.0.0.1:" + port + "/t", "hasia"},
      {"postgresql://kasir:ra@hasia@127.0.0.1/t?port=" + port, "hasia"},
      {"postgresql://kasir:ra/hasia@127.0.0.1:" + port + "/t", "hasia"},
      {"postgresql://kasir@127.0.0.1:" + port + "/t?password=rahasia%zz", "rahasia"},
  };
  for (const auto& [url, secret] : cases) {
    SCOPED_TRACE(secret);
    auto opened = PostgresDatabase::open(url);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().find(secret), std::string::npos) << opened.error();
  }
}

constexpr const char* kTakenName =
    "PostgreSQL: duplicate key value violates unique constraint \"things_name_key\"";

// Statements whose outcome the work does not read wait for nothing: they go with the next
// statement that needs an answer, or with COMMIT.
TEST_F(Postgres, QueuedStatementsTravelWithTheCommit) {
  script(
      "CREATE TABLE things (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
      "name TEXT NOT NULL UNIQUE)");
  auto before = db->round_trips();
  auto done = transact(*db, Access::write, [](Connection& c) -> std::expected<void, std::string> {
    auto found = c.query("SELECT COUNT(*) AS n FROM things");
    if (!found) return std::unexpected(found.error());
    for (const char* name : {"satu", "dua", "tiga"}) {
      if (auto queued = c.queue("INSERT INTO things (name) VALUES (?)", {std::string(name)});
          !queued) {
        return queued;
      }
    }
    return {};
  });
  ASSERT_TRUE(done) << done.error();
  // One trip for the turn, BEGIN and the count; one for the inserts, COMMIT and the turn's end.
  EXPECT_EQ(db->round_trips() - before, 2u);
  EXPECT_EQ(names_of_things(*db), (std::vector<std::string>{"dua", "satu", "tiga"}));
}

// A queued statement that fails fails the work as its own failure would have: with its own
// text, whether the next statement or the commit carries it, and nothing of the work stays.
TEST_F(Postgres, AQueuedStatementThatFailsUndoesTheWorkWithItsOwnFailure) {
  script(
      "CREATE TABLE things (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
      "name TEXT NOT NULL UNIQUE); INSERT INTO things (name) VALUES ('ada')");
  struct Case {
    const char* name;
    bool statement_after;
  };
  for (const Case& each : {Case{"with the next statement", true}, Case{"with the commit", false}}) {
    SCOPED_TRACE(each.name);
    std::string next_failure;
    auto done =
        transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (auto put = c.execute("INSERT INTO things (name) VALUES ('baru')"); !put) {
            return std::unexpected(put.error());
          }
          if (auto queued = c.queue("INSERT INTO things (name) VALUES ('ada')"); !queued)
            return queued;
          if (each.statement_after) {
            auto after = c.query("SELECT COUNT(*) AS n FROM things");
            if (!after) return std::unexpected(after.error());
          }
          return {};
        });
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), kTakenName);
    EXPECT_EQ(names_of_things(*db), (std::vector<std::string>{"ada"}));
  }
  // The turn was handed back: the next write gets through.
  auto next = transact(*db, Access::write, [](Connection& c) {
    return c.execute("INSERT INTO things (name) VALUES ('lagi')");
  });
  ASSERT_TRUE(next) << next.error();
  EXPECT_EQ(names_of_things(*db), (std::vector<std::string>{"ada", "lagi"}));
}

// In a group sharing one transaction, a writer whose queued statement fails loses its own work
// only: whether it hands the transaction on to a writer waiting behind it, or ends the group.
TEST_F(Postgres, AQueuedFailureInAGroupUndoesThatWritersWorkAlone) {
  script(
      "CREATE TABLE things (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
      "name TEXT NOT NULL UNIQUE)");
  // A writer inserts `name`, then queues `queued`; the first holds the turn until the second
  // waits behind it, so that the first hands the group on and the second ends it.
  auto write = [&](const std::string& name, const std::string& queued,
                   const std::function<void()>& inside) {
    return transact(*db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
      if (auto put = c.execute("INSERT INTO things (name) VALUES (?)", {name}); !put) {
        return std::unexpected(put.error());
      }
      inside();
      return c.queue("INSERT INTO things (name) VALUES (?)", {queued});
    });
  };
  struct Case {
    const char* name;
    bool first_fails;
    std::vector<std::string> stored;
  };
  const std::vector<Case> cases = {
      {"the writer that hands on fails", true, {"kedua-1", "kedua-1b"}},
      {"the writer that ends the group fails",
       false,
       {"kedua-1", "kedua-1b", "pertama-2", "pertama-2b"}},
  };
  int round = 0;
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    ++round;
    auto first_name = "pertama-" + std::to_string(round);
    auto second_name = "kedua-" + std::to_string(round);
    std::atomic<bool> first_inside{false};
    std::atomic<bool> release{false};
    std::expected<void, std::string> first_done;
    std::thread first([&] {
      first_done = write(first_name, each.first_fails ? first_name : first_name + "b", [&] {
        first_inside = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
    });
    while (!first_inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::expected<void, std::string> second_done;
    std::thread second([&] {
      second_done = write(second_name, each.first_fails ? second_name + "b" : second_name, [] {});
    });
    while (db->queued_writers() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    release = true;
    first.join();
    second.join();
    auto& failed = each.first_fails ? first_done : second_done;
    auto& kept = each.first_fails ? second_done : first_done;
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), kTakenName);
    EXPECT_TRUE(kept) << kept.error();
    EXPECT_EQ(names_of_things(*db), each.stored);
  }
}

}  // namespace
}  // namespace tavelo::db
