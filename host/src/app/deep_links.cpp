/*
 * Filters incoming addresses down to product links, remembers the latest set and passes it to the
 * announcer if one is set.
 */
#include "app/deep_links.hpp"

#include <algorithm>
#include <cctype>

#include "app/app_config.hpp"

namespace tavelo::app {
namespace {

bool has_product_scheme(const std::string& url) {
  const std::string_view scheme = config::kDeepLinkScheme;
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool DeepLinks::receive(const std::vector<std::string>& urls) {
  std::vector<std::string> links;
  std::ranges::copy_if(urls, std::back_inserter(links), has_product_scheme);
  if (links.empty()) return false;
  // Stored before announcing, so a listener that asks for the current links gets this set. A call
  // without product links leaves the earlier set in place.
  current_ = links;
  if (announce_) announce_(links);
  return true;
}

void DeepLinks::set_announcer(Announce announce) { announce_ = std::move(announce); }

std::optional<std::vector<std::string>> DeepLinks::current() const { return current_; }

}  // namespace tavelo::app
