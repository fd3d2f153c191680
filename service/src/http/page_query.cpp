/*
 * Turns the query string of list and page requests into a RecordQuery, or into an HttpError for
 * the caller to return. Both readers start with read_common for offset, limit and organization,
 * then add search and dates; the page reader also takes a product and a view. The organization
 * comes from the caller, not from the parameters. The first violation found ends the reading, so
 * no half-checked query is returned.
 */
#include "http/page_query.hpp"

#include <charconv>

#include "domain/date_range.hpp"
#include "text.hpp"
#include "text_fields.hpp"

namespace tavelo::http {
namespace {

constexpr std::int64_t kMaxOffset = 1'000'000;
constexpr std::int64_t kMaxLimit = 100;
constexpr std::size_t kMaxSearch = 200;

// The first value of a parameter named more than once, as the rest of the service reads it.
std::optional<std::string> param(const httplib::Params& params, const std::string& name) {
  // Params is a multimap: lower_bound lands on the first entry of that name, or on the next
  // greater key when there is none, hence the check of the name.
  auto it = params.lower_bound(name);
  if (it == params.end() || it->first != name) return std::nullopt;
  return it->second;
}

// A whole number in plain decimal; a missing or empty parameter gives `fallback`.
std::optional<std::int64_t> whole_number(const std::optional<std::string>& text,
                                         std::int64_t fallback) {
  if (!text || text->empty()) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars accepts a minus sign but no plus sign or leading space, and stops at the first
  // other character. So "-5" passes and is left to the caller's range check, while "12a" and a
  // number beyond 64 bits give nullopt.
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

std::expected<RecordQuery, HttpError> read_common(const httplib::Params& params,
                                                  const std::string& organization_id,
                                                  std::int64_t default_limit,
                                                  const HttpError& invalid) {
  RecordQuery query;
  query.filter.organization_id = organization_id;
  auto offset = whole_number(param(params, "offset"), 0);
  auto limit = whole_number(param(params, "limit"), default_limit);
  // limit=0 is refused, not replaced by the default; only a missing or empty limit falls back.
  if (!offset || !limit || *offset < 0 || *offset > kMaxOffset || *limit < 1 ||
      *limit > kMaxLimit) {
    return std::unexpected(invalid);
  }
  query.offset = *offset;
  query.limit = *limit;
  return query;
}

}  // namespace

std::expected<db::RecordFilter, HttpError> read_date_range(const httplib::Params& params,
                                                           const std::string& organization_id) {
  auto range = domain::date_range_of(param(params, "start_date"), param(params, "end_date"));
  if (!range) return std::unexpected(HttpError::bad_request(kInvalidRangeText));
  db::RecordFilter filter;
  filter.organization_id = organization_id;
  filter.start = range->start;
  filter.end = range->end;
  return filter;
}

std::expected<RecordQuery, HttpError> read_page_query(const httplib::Params& params,
                                                      const std::string& organization_id) {
  const auto invalid = HttpError::bad_request(kInvalidPageText);
  auto query = read_common(params, organization_id, 30, invalid);
  if (!query) return query;
  if (auto product = param(params, "product_id")) {
    // An empty product_id takes the fallback 0 and is then refused, unlike an empty offset, which
    // counts as 0.
    auto id = whole_number(*product, 0);
    if (!id || *id == 0) return std::unexpected(invalid);
    query->filter.product_id = *id;
  }
  query->filter.search = lower_ascii(trimmed(param(params, "search").value_or("")));
  // Measured after trimming, and in characters, so multi-byte text is not cut short by its byte
  // count.
  if (utf8_length(query->filter.search) > kMaxSearch) return std::unexpected(invalid);
  if (auto view = param(params, "view")) {
    if (*view == "catalog") {
      query->view = ProductView::catalog;
    } else if (*view == "selector") {
      query->view = ProductView::selector;
    } else {
      return std::unexpected(invalid);
    }
  }
  // Calls the domain parser directly because read_date_range would answer with kInvalidRangeText,
  // and this endpoint reports every violation as kInvalidPageText.
  auto range = domain::date_range_of(param(params, "start_date"), param(params, "end_date"));
  if (!range) return std::unexpected(invalid);
  query->filter.start = range->start;
  query->filter.end = range->end;
  return query;
}

std::expected<RecordQuery, HttpError> read_list_query(const httplib::Params& params,
                                                      const std::string& organization_id) {
  auto query = read_common(params, organization_id, 100, HttpError::bad_request(kInvalidPageText));
  if (!query) return query;
  // Only the dates are taken from this filter; read_common has already set the organization.
  auto range = read_date_range(params, organization_id);
  if (!range) return std::unexpected(range.error());
  query->filter.start = range->start;
  query->filter.end = range->end;
  query->filter.search = lower_ascii(param(params, "search").value_or(""));
  if (utf8_length(query->filter.search) > kMaxSearch) {
    return std::unexpected(HttpError::bad_request(kInvalidPageText));
  }
  return query;
}

}  // namespace tavelo::http
