#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::print_agent {

// Which page origins may use the print agent besides loopback pages and callers without one.
struct OriginPolicy {
  std::vector<std::string> trusted_origins;  // compared byte for byte
};

// The host's own origins, the web edition origin the client was built with, and any further
// web origins the environment adds (TAVELO_WEB_ORIGINS, a comma list).
OriginPolicy origin_policy_from_environment();

// A missing origin is allowed (the host itself, command-line tools); a present one must be
// loopback over plain HTTP on any port, or one of the trusted origins, and hold no control
// character.
bool is_origin_allowed(std::optional<std::string_view> origin, const OriginPolicy& policy);

}  // namespace tavelo::print_agent
