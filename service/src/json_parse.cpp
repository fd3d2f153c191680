#include "json_parse.hpp"

#include <utility>
#include <vector>

namespace tavelo {
namespace {

using Json = nlohmann::json;

// Builds the value from the parser's events and counts the open containers on the way;
// refusing a start ends the parse at once, before anything deeper exists.
class DepthBoundBuilder {
 public:
  explicit DepthBoundBuilder(Json& result) : root_(result) {}

  bool too_deep() const { return too_deep_; }

  bool null() { return place(nullptr); }
  bool boolean(bool value) { return place(value); }
  bool number_integer(Json::number_integer_t value) { return place(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return place(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return place(value); }
  bool string(Json::string_t& value) { return place(std::move(value)); }
  bool binary(Json::binary_t& value) { return place(Json::binary(std::move(value))); }
  bool key(Json::string_t& name) {
    member_ = &(*open_.back())[name];
    return true;
  }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

 private:
  // Puts a value where the parse stands: the whole value, the next element of the open array,
  // or the member whose key came last. A container stays where it was put until it closes, as
  // only values inside it are added meanwhile.
  Json* place_value(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *member_ = std::move(value);
    return member_;
  }

  bool place(Json value) {
    place_value(std::move(value));
    return true;
  }

  bool open(Json container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
      too_deep_ = true;
      return false;
    }
    open_.push_back(place_value(std::move(container)));
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  Json& root_;
  std::vector<Json*> open_;
  Json* member_ = nullptr;
  bool too_deep_ = false;
};

}  // namespace

std::expected<Json, JsonFault> parse_json(std::string_view text) {
  Json result;
  DepthBoundBuilder builder(result);
  bool parsed =
      Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
  if (builder.too_deep()) return std::unexpected(JsonFault::too_deep);
  if (!parsed) return std::unexpected(JsonFault::invalid);
  return result;
}

}  // namespace tavelo
