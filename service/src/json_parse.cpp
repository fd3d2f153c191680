#include "json_parse.hpp"

namespace tavelo {
namespace {

using Json = nlohmann::json;

// Builds the value as the library's own parser does, and counts the open containers on the
// way; refusing a start ends the parse at once.
class DepthBoundBuilder {
 public:
  explicit DepthBoundBuilder(Json& result) : dom_(result, false) {}

  bool too_deep() const { return too_deep_; }

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return dom_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool key(Json::string_t& value) { return dom_.key(value); }

  bool start_object(std::size_t size) { return open() && dom_.start_object(size); }
  bool start_array(std::size_t size) { return open() && dom_.start_array(size); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  bool open() {
    if (++depth_ > kMaxJsonDepth) too_deep_ = true;
    return !too_deep_;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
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
