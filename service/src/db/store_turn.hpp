#pragma once

// Whose turn a write takes. A store's writes take turns with each other only: writers of
// different stores never wait for one another. Every other write (accounts, sign-in, grants,
// work spanning stores) takes the one turn of writes that belong to no store. The store goes
// to the backend beside the transaction, on the thread that runs it, so that the storage
// interface stays the same for the many writes that belong to no store.

#include <string>
#include <utility>

#include "db/database.hpp"

namespace tavelo::db {

// While it lives, the writes this thread runs are the store's.
class StoreTurn {
 public:
  explicit StoreTurn(std::string organization_id);
  ~StoreTurn();
  StoreTurn(const StoreTurn&) = delete;
  StoreTurn& operator=(const StoreTurn&) = delete;

  // The store whose turn this thread's writes take; empty for none.
  static const std::string& current();

 private:
  std::string previous_;
};

// transact() for work of one store: a write takes the store's turn.
template <typename F>
auto transact_in_store(Database& db, std::string organization_id, Access access, F&& work) {
  StoreTurn turn(std::move(organization_id));
  return transact(db, access, std::forward<F>(work));
}

}  // namespace tavelo::db
