#pragma once

// Loading a page of records by their ids in one query: the "IN (?, ?, …)" list and the
// records put back in the order the ids were asked for (a database returns them in any order).

#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "db/database.hpp"

namespace tavelo::db {

// "?, ?, ?" for `count` parameters.
std::string placeholders(std::size_t count);

// The records of `found` in the order of `ids`, each once; ids with no record are skipped.
template <class Record>
std::vector<Record> in_order_of(const std::vector<std::int64_t>& ids, std::vector<Record> found) {
  std::unordered_map<std::int64_t, Record> by_id;
  for (auto& record : found) by_id.emplace(record.id, std::move(record));
  std::vector<Record> ordered;
  ordered.reserve(ids.size());
  for (auto id : ids) {
    if (auto node = by_id.extract(id)) ordered.push_back(std::move(node.mapped()));
  }
  return ordered;
}

// The store's records with these ids, in the order of `ids`: `select` is a statement up to its
// WHERE clause, `from_row` makes a record of a row.
template <class FromRow>
auto find_in_order(Connection& c, const std::string& select, const std::string& organization_id,
                   const std::vector<std::int64_t>& ids, FromRow from_row)
    -> std::expected<std::vector<std::invoke_result_t<FromRow&, const Row&>>, std::string> {
  using Record = std::invoke_result_t<FromRow&, const Row&>;
  if (ids.empty()) return std::vector<Record>{};
  Params params{organization_id};
  params.insert(params.end(), ids.begin(), ids.end());
  auto rows = c.query(
      select + "WHERE organization_id = ? AND id IN (" + placeholders(ids.size()) + ")", params);
  if (!rows) return std::unexpected(rows.error());
  std::vector<Record> found;
  for (const auto& r : *rows) found.push_back(from_row(r));
  return in_order_of(ids, std::move(found));
}

}  // namespace tavelo::db
