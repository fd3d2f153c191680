/*
 * Splits a byte stream into server-sent events and passes each event's data to a callback. Bytes
 * gather into a line, "data:" lines gather into an event, and an empty line delivers it. Partial
 * lines and events survive between feed() calls, so chunks may break anywhere.
 */
#include "ai/event_lines.hpp"

namespace tavelo::ai {

bool EventLines::dispatch(const std::function<bool(const std::string&)>& on_data) {
  if (!has_data_) return true;
  std::string data;
  // The state is cleared before the callback runs, so the next event starts empty whatever it
  // returns.
  data.swap(data_);
  has_data_ = false;
  return on_data(data);
}

bool EventLines::line(std::string_view text,
                      const std::function<bool(const std::string&)>& on_data) {
  if (text.empty()) return dispatch(on_data);
  if (text.starts_with("data:")) {
    auto value = text.substr(5);
    if (value.starts_with(' ')) value.remove_prefix(1);
    // has_data_ rather than the size decides, because an empty "data:" line counts too.
    if (has_data_) data_ += '\n';
    data_ += value;
    has_data_ = true;
    if (data_.size() > max_event_bytes_) {
      too_large_ = true;
      return false;
    }
  }
  return true;
}

bool EventLines::feed(std::string_view bytes,
                      const std::function<bool(const std::string&)>& on_data) {
  for (char ch : bytes) {
    if (after_cr_) {
      // Remembered across calls, so a CR LF pair split between two chunks is still one line end.
      after_cr_ = false;
      if (ch == '\n') continue;
    }
    if (ch == '\r' || ch == '\n') {
      after_cr_ = ch == '\r';
      std::string text;
      text.swap(pending_);
      if (!line(text, on_data)) return false;
      continue;
    }
    pending_ += ch;
    if (pending_.size() > max_event_bytes_) {
      too_large_ = true;
      return false;
    }
  }
  return true;
}

// Handles a last line without a line end, then delivers the event still open.
bool EventLines::finish(const std::function<bool(const std::string&)>& on_data) {
  if (!pending_.empty()) {
    std::string text;
    text.swap(pending_);
    if (!line(text, on_data)) return false;
  }
  return dispatch(on_data);
}

}  // namespace tavelo::ai
