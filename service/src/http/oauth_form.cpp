#include "http/oauth_form.hpp"

#include <optional>

namespace tavelo::http {
namespace {

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<std::string> form_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      auto high = i + 2 < text.size() ? hex_digit(text[i + 1]) : std::nullopt;
      auto low = high ? hex_digit(text[i + 2]) : std::nullopt;
      if (!low) return std::nullopt;
      out += static_cast<char>(*high * 16 + *low);
      i += 2;
    }
  }
  return out;
}

}  // namespace

std::expected<OAuthForm, std::string> parse_oauth_form(std::string_view body) {
  if (body.size() > kMaxOAuthFormBytes) return std::unexpected("Form too large");
  OAuthForm form;
  while (!body.empty()) {
    auto end = body.find('&');
    auto field = body.substr(0, end);
    body.remove_prefix(end == std::string_view::npos ? body.size() : end + 1);
    if (field.empty()) continue;
    auto eq = field.find('=');
    auto name = form_decoded(field.substr(0, eq));
    auto value = form_decoded(eq == std::string_view::npos ? "" : field.substr(eq + 1));
    if (!name || !value) return std::unexpected("Malformed percent-encoding");
    if (name->empty()) return std::unexpected("Parameter without a name");
    if (form.size() == kMaxOAuthFormFields) return std::unexpected("Too many parameters");
    if (!form.emplace(std::move(*name), std::move(*value)).second) {
      return std::unexpected("Parameter repeated");
    }
  }
  return form;
}

}  // namespace tavelo::http
