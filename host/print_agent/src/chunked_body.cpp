/*
 * Decodes a chunked HTTP body step by step, whatever way the bytes are split between calls. feed
 * copies chunk data straight into body_ and gathers everything else into line_, passing each
 * finished line to take_line, which moves stage_ forward. The result sits in status_, and once
 * that is no longer need_more, further input is ignored.
 */
#include "chunked_body.hpp"

#include <algorithm>
#include <charconv>

namespace tavelo::print_agent {
namespace {

// Size lines, chunk ends and trailer lines are short; a longer one is not a chunked body.
constexpr std::size_t kMaxLineBytes = 4096;

}  // namespace

ChunkedBody::Status ChunkedBody::feed(std::string_view data) {
  while (status_ == Status::need_more && !data.empty()) {
    if (stage_ == Stage::data) {
      const std::size_t count = std::min(remaining_, data.size());
      body_.append(data.substr(0, count));
      data.remove_prefix(count);
      remaining_ -= count;
      if (remaining_ == 0) stage_ = Stage::data_end;
      continue;
    }
    const std::size_t end = data.find('\n');
    // A line may be spread over several calls, so its parts collect in line_. Its length is
    // checked before looking for the line end, so a line that never ends is refused too.
    line_.append(data.substr(0, end));
    if (line_.size() > kMaxLineBytes) return status_ = Status::malformed;
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
    std::string_view line = line_;
    // The CR is removed from the joined line because it may have come in an earlier call than the
    // LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    status_ = take_line(line);
    line_.clear();
  }
  return status_;
}

ChunkedBody::Status ChunkedBody::take_line(std::string_view line) {
  switch (stage_) {
    case Stage::size_line:
      return take_size_line(line);
    case Stage::data_end:
      // The chunk's bytes must be followed by the line end at once.
      if (!line.empty()) return Status::malformed;
      stage_ = Stage::size_line;
      return Status::need_more;
    case Stage::trailer:
      // Trailer lines are skipped until an empty line ends the body.
      if (!line.empty()) return Status::need_more;
      stage_ = Stage::done;
      return Status::complete;
    case Stage::data:
    case Stage::done:
      break;
  }
  return Status::malformed;
}

ChunkedBody::Status ChunkedBody::take_size_line(std::string_view line) {
  // "1A;x=1" is cut to "1A", which read as hexadecimal gives a chunk of 26 bytes.
  std::string_view digits = line.substr(0, line.find(';'));
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
    digits.remove_suffix(1);
  std::size_t size = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
  // Parsing must use up every digit: "1G" stops early and is malformed, as is a size too big for
  // size_t.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return Status::malformed;
  }
  // Each accepted chunk passes this test, so body_ never exceeds limit_ and the subtraction cannot
  // wrap, whereas adding the sizes could. With a limit of 10 and 8 bytes stored, a chunk of 3 is
  // too large and one of 2 fits.
  if (size > limit_ - body_.size()) return Status::too_large;
  if (size == 0) {
    stage_ = Stage::trailer;
  } else {
    remaining_ = size;
    stage_ = Stage::data;
  }
  return Status::need_more;
}

}  // namespace tavelo::print_agent
