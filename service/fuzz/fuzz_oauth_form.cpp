// Token endpoint forms: any body parses or is refused, and an accepted form written out again
// parses to the same fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/oauth_form.hpp"

namespace {

std::string encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char escape[4];
    std::snprintf(escape, sizeof(escape), "%%%02X", c);
    out += escape;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto form = tavelo::http::parse_oauth_form(body);
  if (!form) return 0;
  if (form->size() > tavelo::http::kMaxOAuthFormFields) std::abort();
  std::string again;
  for (const auto& [name, value] : *form) {
    if (name.empty()) std::abort();
    again += (again.empty() ? "" : "&") + encoded(name) + "=" + encoded(value);
  }
  // Escaping every byte triples a form; only one that still fits can be read back.
  if (again.size() > tavelo::http::kMaxOAuthFormBytes) return 0;
  auto reread = tavelo::http::parse_oauth_form(again);
  if (!reread || *reread != *form) std::abort();
  return 0;
}
