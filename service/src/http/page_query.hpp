#pragma once

// Query parameters of the list ("/{resource}") and page ("/{resource}/page") endpoints, read
// with the rules the client's offline layer applies to the same requests, so that a page looks
// the same whether the device or the service answers it.

#include <expected>
#include <optional>
#include <string>

#include "domain/date_range.hpp"
#include "domain/record_pages.hpp"
#include "http/router.hpp"

namespace tavelo::http {

using domain::kInvalidRangeText;
using domain::ProductView;
using domain::RecordQuery;

constexpr const char* kInvalidPageText = "Pagination atau filter tidak valid.";

// Page endpoint: offset 0-1,000,000 (default 0), limit 1-100 (default 30), product_id a whole
// number other than 0, search trimmed and lower-cased of at most 200 characters, view
// "catalog" or "selector", a valid date range. Any violation is 400 kInvalidPageText.
std::expected<RecordQuery, HttpError> read_page_query(const httplib::Params& params,
                                                      const std::string& organization_id);

// Plain list: offset (default 0) and limit (default 100, at most 100), search lower-cased but
// not trimmed, and the date range (400 kInvalidRangeText when it is not valid).
std::expected<RecordQuery, HttpError> read_list_query(const httplib::Params& params,
                                                      const std::string& organization_id);

// The `start_date`/`end_date` pair of a request; 400 kInvalidRangeText when not valid.
std::expected<db::RecordFilter, HttpError> read_date_range(const httplib::Params& params,
                                                           const std::string& organization_id);

}  // namespace tavelo::http
