/*
 * Splits form text into fields and percent-decodes them. Both public functions share the
 * for_each_field walk and differ in strictness: parse_oauth_form stops at the first fault and
 * fails as a whole, while first_form_value passes over fields it does not need.
 */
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

// Decodes in a single pass, so "%2B" yields a plus sign that is not turned into a space
// afterwards.
std::optional<std::string> form_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] != '%') {
      out += text[i];
    } else {
      // Both digits must lie inside the text: "%4" fails, "%41" gives 4 * 16 + 1 = 65, 'A'. `low`
      // is empty whenever `high` is, so testing it covers both.
      auto high = i + 2 < text.size() ? hex_digit(text[i + 1]) : std::nullopt;
      auto low = high ? hex_digit(text[i + 2]) : std::nullopt;
      if (!low) return std::nullopt;
      out += static_cast<char>(*high * 16 + *low);
      i += 2;
    }
  }
  return out;
}

// Calls `field(name, value)` with each non-empty field of `text`, undecoded, until it answers
// false.
template <typename Field>
void for_each_field(std::string_view text, Field field) {
  while (!text.empty()) {
    auto end = text.find('&');
    auto whole = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (whole.empty()) continue;
    auto eq = whole.find('=');
    // Only the first '=' splits: "a=b=c" has the value "b=c", and "a" alone has an empty one.
    if (!field(whole.substr(0, eq), eq == std::string_view::npos ? "" : whole.substr(eq + 1))) {
      return;
    }
  }
}

}  // namespace

std::expected<OAuthForm, std::string> parse_oauth_form(std::string_view body) {
  if (body.size() > kMaxOAuthFormBytes) return std::unexpected("Form too large");
  OAuthForm form;
  std::string fault;
  for_each_field(body, [&](std::string_view raw_name, std::string_view raw_value) {
    auto name = form_decoded(raw_name);
    auto value = form_decoded(raw_value);
    // The field limit is tested before inserting, so 32 fields pass and the 33rd fails. Repeats
    // are found on decoded names: "a" and "%61" collide.
    if (!name || !value) {
      fault = "Malformed percent-encoding";
    } else if (name->empty()) {
      fault = "Parameter without a name";
    } else if (form.size() == kMaxOAuthFormFields) {
      fault = "Too many parameters";
    } else if (!form.emplace(std::move(*name), std::move(*value)).second) {
      fault = "Parameter repeated";
    }
    return fault.empty();
  });
  if (!fault.empty()) return std::unexpected(fault);
  return form;
}

std::optional<std::string> first_form_value(std::string_view text, std::string_view name) {
  std::optional<std::string> found;
  bool done = false;
  for_each_field(text, [&](std::string_view raw_name, std::string_view raw_value) {
    // A name with a malformed escape decodes to nullopt, equals no name and is skipped.
    if (form_decoded(raw_name) != name) return true;
    found = form_decoded(raw_value);
    done = true;
    return false;
  });
  return done ? found : std::nullopt;
}

}  // namespace tavelo::http
