// Failed sign-ins and social sign-ins at chosen times: the windows, the lifetimes and the
// sweeping that the service's own clock makes slow to reach.

#include <gtest/gtest.h>

#include "db/postgres_database.hpp"
#include "db/schema.hpp"
#include "db/sign_in_attempts_store.hpp"
#include "db/social_sign_ins_store.hpp"
#include "temp_database_test.hpp"
#include "test_postgres.hpp"

namespace tavelo::db {
namespace {

// On the cluster named by TAVELO_TEST_POSTGRES when there is one, else on a SQLite file.
class SharedStateStore : public TempDatabaseTest {
 protected:
  // Selects the database and migrates it before the test body runs. `postgres` has to be set
  // before `migrate`, because `database()` decides by that pointer; otherwise the tables would
  // land in the other database.
  void SetUp() override {
    TempDatabaseTest::SetUp();
    if (!testing::test_postgres_url().empty()) {
      cluster_database = std::make_unique<testing::TestDatabase>();
      auto opened = PostgresDatabase::open(cluster_database->url());
      ASSERT_TRUE(opened) << opened.error();
      postgres = std::move(*opened);
    }
    auto migrated = migrate(database(), all_migrations());
    ASSERT_TRUE(migrated) << migrated.error();
  }
  // Undoes SetUp in reverse: `postgres`, opened on the cluster database's URL, goes before that
  // database does.
  void TearDown() override {
    postgres.reset();
    cluster_database.reset();
    TempDatabaseTest::TearDown();
  }

  // Both kinds of database are used through the same base, so the tests never ask which one they
  // run on.
  Database& database() { return postgres ? *postgres : static_cast<Database&>(*db); }

  // Each call is a transaction of its own, reads included, so every step sees what the earlier
  // calls stored.
  template <typename F>
  auto write(F&& work) {
    return transact(database(), Access::write, std::forward<F>(work));
  }

  // Declared before `postgres`, so it is destroyed after it if TearDown does not run, the same
  // order TearDown uses.
  std::unique_ptr<testing::TestDatabase> cluster_database;
  std::unique_ptr<Database> postgres;
};

TEST_F(SharedStateStore, FailuresCountInsideTheWindowAndOldOnesAreSwept) {
  ASSERT_TRUE(write([](Connection& c) {
    // The two times are the moment of the failure and the limit up to which old failures are
    // swept, here 15 minutes earlier. The limits of these three calls are 09:45, 09:50 and 09:51,
    // all before the first failure at 10:00, so all three rows survive for the counts below.
    return record_sign_in_failure(c, "account:a@contoh.id", "2026-03-01T10:00:00.000Z",
                                  "2026-03-01T09:45:00.000Z");
  }));
  ASSERT_TRUE(write([](Connection& c) {
    return record_sign_in_failure(c, "account:a@contoh.id", "2026-03-01T10:05:00.000Z",
                                  "2026-03-01T09:50:00.000Z");
  }));
  ASSERT_TRUE(write([](Connection& c) {
    return record_sign_in_failure(c, "account:b@contoh.id", "2026-03-01T10:06:00.000Z",
                                  "2026-03-01T09:51:00.000Z");
  }));
  // Account a has failures at 10:00 and 10:05. A `since` one millisecond before 10:00 counts both,
  // 10:00 sharp leaves only the later one, and 10:05 leaves none. The address has no rows yet and
  // counts as 0, not as an error.
  struct Case {
    std::string key;
    std::string since;
    std::int64_t failures;
  };
  const std::vector<Case> cases = {
      {"account:a@contoh.id", "2026-03-01T09:59:59.999Z", 2},
      {"account:a@contoh.id", "2026-03-01T10:00:00.000Z", 1},  // a failure at `since` is out
      {"account:a@contoh.id", "2026-03-01T10:05:00.000Z", 0},
      {"account:b@contoh.id", "2026-03-01T09:00:00.000Z", 1},
      {"address:127.0.0.1", "2026-03-01T09:00:00.000Z", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " since " + c.since);
    auto counted =
        write([&](Connection& conn) { return count_sign_in_failures(conn, c.key, c.since); });
    ASSERT_TRUE(counted) << counted.error();
    EXPECT_EQ(*counted, c.failures);
  }

  // A failure recorded 15 minutes after 10:05 sweeps every key's failures up to 10:05.
  ASSERT_TRUE(write([](Connection& c) {
    return record_sign_in_failure(c, "address:127.0.0.1", "2026-03-01T10:20:00.000Z",
                                  "2026-03-01T10:05:00.000Z");
  }));
  // The rows at 10:00 and 10:05 are gone although the new failure has another key; those at 10:06
  // and 10:20 remain. The sweep includes its limit just as the count excludes `since`, so it drops
  // only rows that a count from the same moment would skip.
  auto rows = write([](Connection& c) {
    return c.query("SELECT limit_key FROM sign_in_failures ORDER BY failed_at");
  });
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].text("limit_key"), "account:b@contoh.id");
  EXPECT_EQ((*rows)[1].text("limit_key"), "address:127.0.0.1");

  // The count after this starts at 09:00, which would still find the failure at 10:06, so a 0 can
  // only come from the rows being deleted.
  ASSERT_TRUE(
      write([](Connection& c) { return forget_sign_in_failures(c, "account:b@contoh.id"); }));
  auto left = write([](Connection& c) {
    return count_sign_in_failures(c, "account:b@contoh.id", "2026-03-01T09:00:00.000Z");
  });
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, 0);
}

// Takes one row, state-1, through insert, grant and take. Each call is given its own `now`, so a
// refused late attempt can be followed by an earlier, valid one, which shows that the refusal left
// the row as it was.
TEST_F(SharedStateStore, SocialSignInLivesUntilItsExpiryAndIsTakenOnce) {
  // The error callback is absent while the other optional fields are set, so reading the row back
  // checks both an empty and a filled optional.
  const PendingSignIn pending{"google", "http://127.0.0.1:1/auth/callback", std::nullopt,
                              "http://127.0.0.1:1/welcome", "0f4c2a8e-3b1d-4c6e-9a7f-2d5b8c1e4f60"};
  ASSERT_TRUE(write([&](Connection& c) {
    return insert_social_sign_in(c, "state-1", pending, "2026-03-01T10:10:00.000Z",
                                 "2026-03-01T10:00:00.000Z");
  }));
  auto pending_at = [&](const std::string& now) {
    return write([&](Connection& c) { return social_sign_in_pending(c, "state-1", now); });
  };
  // The expiry itself is already too late: 10:09:59.999 is pending, 10:10:00.000 is not.
  EXPECT_EQ(pending_at("2026-03-01T10:09:59.999Z"), true);
  EXPECT_EQ(pending_at("2026-03-01T10:10:00.000Z"), false);

  const ProviderAccount account{"dev:sari@contoh.id", "sari@contoh.id", "Sari"};
  auto grant_at = [&](const std::string& code, const std::string& now) {
    return write(
        [&](Connection& c) { return grant_social_sign_in(c, "state-1", code, account, now); });
  };
  EXPECT_EQ(grant_at("code-1", "2026-03-01T10:10:00.000Z"), false);  // expired
  EXPECT_EQ(grant_at("code-1", "2026-03-01T10:01:00.000Z"), true);
  EXPECT_EQ(grant_at("code-2", "2026-03-01T10:01:00.000Z"), false);  // one code only
  // Still eight minutes before the expiry, but a sign-in that has its code no longer waits for
  // one, so it is not pending.
  EXPECT_EQ(pending_at("2026-03-01T10:02:00.000Z"), false);

  // The result has two layers: the outer one fails on a database error, the inner one is empty
  // when there is nothing to take.
  auto take_at = [&](const std::string& now) {
    return write([&](Connection& c) { return take_social_sign_in(c, "state-1", now); });
  };
  auto expired = take_at("2026-03-01T10:10:00.000Z");
  ASSERT_TRUE(expired) << expired.error();
  EXPECT_FALSE(*expired);
  auto taken = take_at("2026-03-01T10:02:00.000Z");
  ASSERT_TRUE(taken) << taken.error();
  ASSERT_TRUE(*taken);
  EXPECT_EQ((*taken)->sign_in.callback_url, "http://127.0.0.1:1/auth/callback");
  EXPECT_EQ((*taken)->sign_in.error_callback_url, std::nullopt);
  EXPECT_EQ((*taken)->sign_in.new_user_callback_url, "http://127.0.0.1:1/welcome");
  EXPECT_EQ((*taken)->sign_in.transfer_state, "0f4c2a8e-3b1d-4c6e-9a7f-2d5b8c1e4f60");
  // This is the string passed to the grant, unchanged, so the store does no digesting of its own.
  // It also shows that the refused code-2 did not replace the first code.
  EXPECT_EQ((*taken)->code_digest, "code-1");
  ASSERT_TRUE((*taken)->account);
  EXPECT_EQ((*taken)->account->email, "sari@contoh.id");
  EXPECT_EQ((*taken)->account->name, "Sari");
  // Same `now` as the take that worked, so only that take can explain the empty result.
  auto again = take_at("2026-03-01T10:02:00.000Z");
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
}

TEST_F(SharedStateStore, StartingASignInSweepsExpiredOnes) {
  const PendingSignIn pending{"google", "/auth/callback", std::nullopt, std::nullopt, std::nullopt};
  // Each sign-in lives ten minutes and they start five minutes apart. "new" starts at 10:10,
  // exactly when "old" expires, so a row whose expiry equals `now` is swept too, while "fresh" has
  // five minutes left. The order matters, since the sweep happens on insert.
  for (const auto& [state, expires, now] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"old", "2026-03-01T10:10:00.000Z", "2026-03-01T10:00:00.000Z"},
           {"fresh", "2026-03-01T10:15:00.000Z", "2026-03-01T10:05:00.000Z"},
           {"new", "2026-03-01T10:20:00.000Z", "2026-03-01T10:10:00.000Z"},
       }) {
    ASSERT_TRUE(write(
        [&](Connection& c) { return insert_social_sign_in(c, state, pending, expires, now); }));
  }
  auto rows = write([](Connection& c) {
    return c.query("SELECT state_digest FROM social_sign_ins ORDER BY expires_at");
  });
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].text("state_digest"), "fresh");
  EXPECT_EQ((*rows)[1].text("state_digest"), "new");
}

}  // namespace
}  // namespace tavelo::db
