#pragma once

// Databases of the throw-away PostgreSQL cluster tests run against (scripts/postgres_cluster.sh).

#include <string>

namespace tavelo::testing {

// The cluster's admin URL from TAVELO_TEST_POSTGRES (the URL, or a file holding it); empty
// when the tests run on SQLite.
std::string test_postgres_url();

// Runs one statement without parameters on the cluster as its admin.
void run_as_admin(const std::string& sql);

// A database of the test cluster, created for one user (fresh and empty) and dropped with it.
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& name() const { return name_; }
  const std::string& url() const { return url_; }

 private:
  std::string name_;
  std::string url_;
};

// The URL of the cluster's database with this name, created when missing and never dropped.
std::string named_test_database(const std::string& name);

}  // namespace tavelo::testing
