#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavelo::print_agent {

// Decodes a body sent with "Transfer-Encoding: chunked" as its bytes arrive: chunk sizes in
// hexadecimal (extensions after ";" ignored), the chunks, the last chunk of size 0 and any
// trailer lines, which are dropped.
class ChunkedBody {
 public:
  enum class Status { need_more, complete, malformed, too_large };

  explicit ChunkedBody(std::size_t limit) : limit_(limit) {}

  // Consumes `data`; bytes after the end of the body are ignored.
  Status feed(std::string_view data);

  const std::string& body() const { return body_; }

 private:
  enum class Stage { size_line, data, data_end, trailer, done };

  Status take_line(std::string_view line);
  Status take_size_line(std::string_view line);

  std::size_t limit_;
  Stage stage_ = Stage::size_line;
  Status status_ = Status::need_more;
  std::size_t remaining_ = 0;  // bytes left in the current chunk
  std::string line_;
  std::string body_;
};

}  // namespace tavelo::print_agent
