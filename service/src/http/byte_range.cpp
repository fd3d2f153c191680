/*
 * Turns a Range header and a file size into the one stretch of bytes to send, or into a full or
 * unsatisfiable answer. Each comma-separated spec is read into an inclusive span clipped to the
 * file; the spans are then sorted and merged. Only a result without gaps is served as a part,
 * while malformed or scattered ranges fall back to the whole file.
 */
#include "http/byte_range.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace tavelo::http {
namespace {

// Marks a side of the dash left empty. Real numbers are capped one below it, so they never look
// empty.
constexpr std::size_t kNoNumber = std::numeric_limits<std::size_t>::max();

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits only; a number too large for size_t saturates, as it lies past any file's end.
std::optional<std::size_t> number(std::string_view text) {
  if (text.empty()) return kNoNumber;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return kNoNumber - 1;
  return std::min(value, kNoNumber - 1);
}

struct Span {
  std::size_t first;
  std::size_t last;  // inclusive
};

// One range-spec: "first-last", "first-" or "-suffix". nullopt when malformed; an empty
// span (first > last) when it lies past the end.
std::optional<Span> read_spec(std::string_view spec, std::size_t size) {
  auto dash = spec.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto first = number(spec.substr(0, dash));
  auto last = number(spec.substr(dash + 1));
  if (!first || !last || (*first == kNoNumber && *last == kNoNumber)) return std::nullopt;
  if (*first == kNoNumber) {  // the last `*last` bytes
    if (*last == 0 || size == 0) return Span{1, 0};
    // "-500" of 1000 bytes gives 500 to 999; a suffix longer than the file starts at 0.
    return Span{size - std::min(*last, size), size - 1};
  }
  if (*last != kNoNumber && *last < *first) return std::nullopt;
  if (*first >= size) return Span{1, 0};
  return Span{*first, *last == kNoNumber ? size - 1 : std::min(*last, size - 1)};
}

}  // namespace

RangeChoice choose_range(std::string_view header, std::size_t size) {
  constexpr std::string_view kUnit = "bytes=";
  header = trim(header);
  if (!header.starts_with(kUnit)) return {};
  header.remove_prefix(kUnit.size());
  std::vector<Span> spans;
  std::size_t parts = 0;
  while (true) {
    auto comma = header.find(',');
    auto spec = trim(header.substr(0, comma));
    // Empty list elements are skipped and do not count towards the limit.
    if (!spec.empty()) {
      if (++parts > kMaxRangeParts) return {};
      auto span = read_spec(spec, size);
      if (!span) return {};
      if (span->first <= span->last) spans.push_back(*span);
    }
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  if (parts == 0) return {};
  // The specs were well formed, but all of them selected nothing.
  if (spans.empty()) return {RangeKind::unsatisfiable, 0, 0};
  std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.first < b.first; });
  Span merged = spans.front();
  for (const auto& span : spans) {
    // "0-4,5-9" joins into 0 to 9 since 5 is not beyond 4 + 1; "0-4,6-9" leaves byte 5 out.
    if (span.first > merged.last + 1) return {};  // separate parts: the whole file
    merged.last = std::max(merged.last, span.last);
  }
  // Spans exist only if size is above 0, so size - 1 cannot wrap.
  if (merged.first == 0 && merged.last == size - 1) return {};
  return {RangeKind::part, merged.first, merged.last - merged.first + 1};
}

}  // namespace tavelo::http
