/*
 * Answers the tools that only read: each checks its JSON arguments, builds a query bound to the
 * caller's organization and returns a page or figures as JSON. The first bad argument ends the
 * call with an Indonesian message. The schemas only describe the arguments to the application,
 * while the argument readers enforce the limits, so a bound changed in one place has to be changed
 * in the other.
 */
#include <chrono>

#include "db/summary_queries.hpp"
#include "domain/date_range.hpp"
#include "domain/record_answers.hpp"
#include "domain/record_pages.hpp"
#include "mcp/tools.hpp"
#include "text.hpp"

namespace tavelo::mcp {
namespace {

using db::Resource;
using domain::Failure;

// Dates an application names are the shop's calendar days: Western Indonesia unless told.
constexpr int kDefaultUtcOffset = 7 * 60;
// UTC+14 is the furthest zone in use, so 840 minutes are accepted in either direction.
constexpr int kMaxUtcOffset = 14 * 60;
constexpr std::size_t kMaxSearch = 200;
constexpr const char* kInvalidText = "Argumen tidak valid.";

Failure invalid(const std::string& what) {
  return Failure::invalid(std::string(kInvalidText) + " " + what);
}

// An absent or null argument yields `fallback`. Both bounds are inclusive: with 1 and 100, a limit
// of 100 passes and 101 fails. 30.0 is refused too, because is_number_integer looks at the stored
// JSON type and not at the value.
domain::Outcome<std::int64_t> integer_argument(const Json& args, const char* name,
                                               std::int64_t fallback, std::int64_t min,
                                               std::int64_t max) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return fallback;
  if (!it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max) {
    return std::unexpected(invalid(std::string(name) + " harus bilangan bulat " +
                                   std::to_string(min) + "-" + std::to_string(max) + "."));
  }
  return it->get<std::int64_t>();
}

// An absent or null argument gives an empty optional, which stays distinct from an empty text.
// `max_length` counts bytes, so a character outside ASCII uses up two or more.
domain::Outcome<std::optional<std::string>> text_argument(const Json& args, const char* name,
                                                          std::size_t max_length) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string() || it->get<std::string>().size() > max_length) {
    return std::unexpected(invalid(std::string(name) + " harus teks."));
  }
  return std::optional<std::string>{it->get<std::string>()};
}

// The offset travels with the bounds because store_figures needs it again after they have been
// worked out.
struct Period {
  std::optional<std::string> start, end;
  int utc_offset = kDefaultUtcOffset;
};

// The offset is read before the dates are interpreted: at 420 a calendar day begins at 17:00 UTC
// of the day before, so a date alone does not fix a moment.
domain::Outcome<Period> period_argument(const Json& args) {
  auto offset =
      integer_argument(args, "utc_offset", kDefaultUtcOffset, -kMaxUtcOffset, kMaxUtcOffset);
  if (!offset) return std::unexpected(offset.error());
  auto start = text_argument(args, "start_date", 40);
  if (!start) return std::unexpected(start.error());
  auto end = text_argument(args, "end_date", 40);
  if (!end) return std::unexpected(end.error());
  auto range = domain::date_range_of(*start, *end, static_cast<int>(*offset));
  if (!range) return std::unexpected(Failure::invalid(domain::kInvalidRangeText));
  return Period{range->start, range->end, static_cast<int>(*offset)};
}

// One path for products, sales and expenses. Paging is read alike for all three; then products
// take a search text and the others a period, and an argument of the other kind is ignored.
ToolResult page_tool(const ToolCall& call, Resource resource) {
  domain::RecordQuery query;
  // The store comes from the approved connection and not from the arguments, so an application
  // cannot name another one.
  query.filter.organization_id = call.actor.organization_id;
  auto offset = integer_argument(call.arguments, "offset", 0, 0, 1'000'000);
  if (!offset) return std::unexpected(offset.error());
  auto limit = integer_argument(call.arguments, "limit", 30, 1, 100);
  if (!limit) return std::unexpected(limit.error());
  query.offset = *offset;
  query.limit = *limit;
  if (resource == Resource::products) {
    auto search = text_argument(call.arguments, "search", kMaxSearch);
    if (!search) return std::unexpected(search.error());
    query.filter.search = lower_ascii(search->value_or(""));
  } else {
    auto period = period_argument(call.arguments);
    if (!period) return std::unexpected(period.error());
    query.filter.start = period->start;
    query.filter.end = period->end;
  }
  return domain::record_page(call.db, call.uploads_base, resource, query);
}

ToolResult summary_tool(const ToolCall& call) {
  auto period = period_argument(call.arguments);
  if (!period) return std::unexpected(period.error());
  db::RecordFilter filter;
  filter.organization_id = call.actor.organization_id;
  filter.start = period->start;
  filter.end = period->end;
  auto figures = db::transact(call.db, db::Access::read, [&](db::Connection& c) {
    return db::store_figures(c, filter, period->utc_offset);
  });
  // A database error is reported as internal, whereas a bad argument goes back as the user's own
  // fault.
  if (!figures) return std::unexpected(Failure::internal(figures.error()));
  return domain::store_summary_json(*figures);
}

// The default of 30 and the bounds 1 to 100 repeat what page_tool passes to integer_argument.
Json paging_properties() {
  return {{"offset", {{"type", "integer"}, {"minimum", 0}, {"description", "Rows to skip."}}},
          {"limit",
           {{"type", "integer"},
            {"minimum", 1},
            {"maximum", 100},
            {"description", "Rows to return (default 30)."}}}};
}

Json period_properties() {
  return {{"start_date",
           {{"type", "string"},
            {"description", "First day, YYYY-MM-DD (or an ISO 8601 time); open when absent."}}},
          {"end_date",
           {{"type", "string"},
            {"description", "Last day, YYYY-MM-DD (or an ISO 8601 time); open when absent."}}},
          {"utc_offset",
           {{"type", "integer"},
            {"description",
             "Minutes east of UTC of the calendar the days are in (default 420, "
             "Western Indonesia)."}}}};
}

// There is no `required` list, since every argument of the reading tools may be left out.
Json object_schema(Json properties) {
  return {{"type", "object"}, {"properties", std::move(properties)}};
}

}  // namespace

std::vector<Tool> read_tools() {
  auto products = paging_properties();
  products["search"] = {{"type", "string"}, {"description", "Part of the product name."}};
  auto sales = paging_properties();
  // The two sets of names do not overlap, so update only adds. list_expenses shares this schema
  // because it takes the same arguments.
  sales.update(period_properties());
  return {
      {"list_products",
       "Products of the store with price, cost, stock and bundle price, and how many are in "
       "stock, low (under 10) or out of stock.",
       object_schema(products), false,
       [](const ToolCall& call) { return page_tool(call, Resource::products); }},
      {"list_sales",
       "Sales (transactions) of the store in a period, newest first, with the count, revenue, "
       "profit and average of the sales that were not voided.",
       object_schema(sales), false,
       [](const ToolCall& call) { return page_tool(call, Resource::transactions); }},
      {"list_expenses", "Expenses of the store in a period with their total and average.",
       object_schema(sales), false,
       [](const ToolCall& call) { return page_tool(call, Resource::expenses); }},
      {"store_summary",
       "The store's figures for a period: revenue, profit, sales count, average sale, expenses, "
       "figures per day, best and weakest selling products.",
       object_schema(period_properties()), false, summary_tool},
  };
}

}  // namespace tavelo::mcp
