#pragma once

// A connection's prepared statements, by SQL text. Preparing costs more than running most of
// the service's statements: SQLite compiles every trigger an insert fires into the statement,
// PostgreSQL parses and analyses the text each time. The least recently used statement makes
// room when the cache is full, since lists with a varying number of placeholders make many
// texts that are each used rarely.

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tavelo::db {

template <class Statement>
class StatementCache {
 public:
  static constexpr std::size_t kCapacity = 200;

  // The statement kept for `sql`, now the most recently used; nullptr when there is none.
  Statement* find(std::string_view sql) {
    auto found = index_.find(sql);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->second;
  }

  // Drops the statement kept for `sql`, if any.
  void erase(std::string_view sql) {
    auto found = index_.find(sql);
    if (found == index_.end()) return;
    auto entry = found->second;
    index_.erase(found);
    order_.erase(entry);
  }

  // Keeps `statement` for `sql`. Returns the statement that made room, for the caller to
  // release where releasing takes more than dropping it.
  std::pair<Statement*, std::optional<Statement>> keep(std::string sql, Statement statement) {
    std::optional<Statement> pushed_out;
    if (order_.size() >= kCapacity) {
      auto& [oldest_sql, oldest] = order_.back();
      index_.erase(std::string_view(oldest_sql));
      pushed_out.emplace(std::move(oldest));
      order_.pop_back();
    }
    order_.emplace_front(std::move(sql), std::move(statement));
    index_.emplace(std::string_view(order_.front().first), order_.begin());
    return {&order_.front().second, std::move(pushed_out)};
  }

 private:
  using Entries = std::list<std::pair<std::string, Statement>>;
  // Keys view the texts inside order_'s entries, which never move.
  std::unordered_map<std::string_view, typename Entries::iterator> index_;
  Entries order_;
};

}  // namespace tavelo::db
