#pragma once

// One page of a store's rows with `data`, `total`, `offset`, `limit` and per-resource `summary`
// totals over every matching row: the page endpoints and the MCP list tools answer the same.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "db/database.hpp"
#include "db/record_filter.hpp"
#include "domain/failure.hpp"

namespace tavelo::domain {

using Json = nlohmann::json;

enum class ProductView { full, catalog, selector };

struct RecordQuery {
  db::RecordFilter filter;
  std::int64_t offset = 0;
  std::int64_t limit = 30;
  ProductView view = ProductView::full;
};

// The page `query` asks for; product photos are addressed under `uploads_base`.
Outcome<Json> record_page(db::Database& db, const std::string& uploads_base, db::Resource resource,
                          const RecordQuery& query);

}  // namespace tavelo::domain
