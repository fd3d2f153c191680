#pragma once

// Loading a page of records by their ids in one query: the "IN (?, ?, …)" list and the
// records put back in the order the ids were asked for (a database returns them in any order).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/database.hpp"

namespace tavelo::store {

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

}  // namespace tavelo::store
