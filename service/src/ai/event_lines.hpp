#pragma once

// Incremental reader of a server-sent event stream as providers send it: the data of every
// complete event, in order. Lines end with CR LF, LF or CR.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tavelo::ai {

class EventLines {
 public:
  explicit EventLines(std::size_t max_event_bytes) : max_event_bytes_(max_event_bytes) {}

  // Calls `on_data` with the joined data lines of every event that the bytes complete; stops
  // early and answers false when `on_data` does or an event grows beyond the limit.
  bool feed(std::string_view bytes, const std::function<bool(const std::string&)>& on_data);

  // Ends the stream: an event still open counts as complete, as providers often omit the
  // last empty line.
  bool finish(const std::function<bool(const std::string&)>& on_data);

  bool too_large() const { return too_large_; }

 private:
  bool line(std::string_view text, const std::function<bool(const std::string&)>& on_data);
  bool dispatch(const std::function<bool(const std::string&)>& on_data);

  std::size_t max_event_bytes_;
  std::string pending_;
  std::string data_;
  bool has_data_ = false;
  bool after_cr_ = false;
  bool too_large_ = false;
};

}  // namespace tavelo::ai
