#pragma once

// Group commit as every backend must keep it, run against a table things (id generated,
// name TEXT UNIQUE) that is empty at the start.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "db/database.hpp"

namespace tavelo::db {

inline std::vector<std::string> names_of_things(Database& db) {
  auto names = transact(db, Access::read,
                        [](Connection& c) -> std::expected<std::vector<std::string>, std::string> {
                          auto rows = c.query("SELECT name FROM things ORDER BY name");
                          if (!rows) return std::unexpected(rows.error());
                          std::vector<std::string> found;
                          for (const auto& row : *rows) found.push_back(row.text("name"));
                          return found;
                        });
  EXPECT_TRUE(names) << names.error();
  return names.value_or(std::vector<std::string>{});
}

// Writers that queue up behind a slow one share a commit; each one's work stays its own, and a
// writer hears of success only once its work is committed. `queued` tells how many writers
// wait for their turn.
inline void expect_queued_writers_share_a_commit(Database& db,
                                                 const std::function<std::uint64_t()>& commits,
                                                 const std::function<int()>& queued) {
  auto commits_before = commits();
  constexpr int kWriters = 12;
  std::atomic<bool> first_inside{false};
  std::atomic<bool> release_first{false};
  std::thread first([&] {
    auto done = transact(db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
      if (!c.execute("INSERT INTO things (name) VALUES ('slow')")) return std::unexpected("i");
      first_inside = true;
      while (!release_first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return {};
    });
    EXPECT_TRUE(done) << done.error();
  });
  while (!first_inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Every third writer fails its own work, one throws; the others must be stored all the same.
  std::vector<std::thread> writers;
  std::atomic<int> acknowledged{0};
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      auto name = "w" + std::to_string(w);
      auto write = [&] {
        return transact(db, Access::write, [&](Connection& c) -> std::expected<void, std::string> {
          if (!c.execute("INSERT INTO things (name) VALUES (?)", {name}))
            return std::unexpected("insert");
          if (w == 4) throw std::runtime_error("work threw");
          if (w % 3 == 0) return std::unexpected("refused");
          return {};
        });
      };
      if (w == 4) {
        EXPECT_THROW((void)write(), std::runtime_error);
        return;
      }
      auto done = write();
      EXPECT_EQ(done.has_value(), w % 3 != 0) << name;
      if (done) {
        // Acknowledged means committed: a fresh read already sees it.
        auto seen = transact(db, Access::read, [&](Connection& c) {
          return c.query("SELECT COUNT(*) AS n FROM things WHERE name = ?", {name});
        });
        ASSERT_TRUE(seen) << seen.error();
        EXPECT_EQ(seen->front().integer("n"), 1) << name;
        ++acknowledged;
      }
    });
  }
  // Every writer waits behind the slow one before it ends its work.
  while (queued() < kWriters) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  release_first = true;
  first.join();
  for (auto& w : writers) w.join();

  // 12 writers: 0, 3, 6, 9 refused and 4 threw; the slow one and seven others are stored.
  EXPECT_EQ(acknowledged, 7);
  EXPECT_EQ(names_of_things(db),
            (std::vector<std::string>{"slow", "w1", "w10", "w11", "w2", "w5", "w7", "w8"}));
  EXPECT_LT(commits() - commits_before, 8u);
}

}  // namespace tavelo::db
