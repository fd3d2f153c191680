#pragma once

// Which part of a file a Range header asks for. Only one contiguous part is ever served:
// overlapping and adjacent ranges are merged, and a request for several separate parts (or
// for too many) gets the whole file, as RFC 9110 allows, so that an answer is never larger
// than the file.

#include <cstddef>
#include <string_view>

namespace tavelo::http {

constexpr std::size_t kMaxRangeParts = 16;

enum class RangeKind { whole, part, unsatisfiable };

struct RangeChoice {
  RangeKind kind = RangeKind::whole;
  std::size_t first = 0;
  std::size_t length = 0;
};

// `header` is the Range header's value, `size` the file's. A header that is not a valid
// bytes range gives `whole`; one whose ranges all lie past the end gives `unsatisfiable`.
RangeChoice choose_range(std::string_view header, std::size_t size);

}  // namespace tavelo::http
