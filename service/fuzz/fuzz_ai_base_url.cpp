// Provider base URLs as users type them: accepted ones name a host and carry no credentials,
// query or fragment.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/base_url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto url = tavelo::ai::parse_base_url(text);
  if (!url) return 0;
  if (url->host.empty() || url->port == 0 || url->host.find_first_of("@/?#") != std::string::npos ||
      url->path.find_first_of("?#") != std::string::npos ||
      (!url->path.empty() && (url->path.front() != '/' || url->path.back() == '/'))) {
    std::abort();
  }
  return 0;
}
