// Query parameters of the list and page endpoints, split from "name=value&..." input: any
// parameters are read or refused, and what is accepted lies within the documented bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "http/page_query.hpp"

namespace {

httplib::Params params_of(std::string_view input) {
  httplib::Params params;
  while (!input.empty()) {
    auto end = input.find('&');
    auto field = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    auto eq = field.find('=');
    params.emplace(std::string(field.substr(0, eq)), eq == std::string_view::npos
                                                         ? std::string()
                                                         : std::string(field.substr(eq + 1)));
  }
  return params;
}

void check(const tavelo::http::RecordQuery& query) {
  if (query.offset < 0 || query.offset > 1'000'000 || query.limit < 1 || query.limit > 100) {
    std::abort();
  }
  if (query.filter.start && query.filter.end && *query.filter.start > *query.filter.end) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto params = params_of(std::string_view(reinterpret_cast<const char*>(data), size));
  if (auto page = tavelo::http::read_page_query(params, "store")) check(*page);
  if (auto list = tavelo::http::read_list_query(params, "store")) check(*list);
  return 0;
}
