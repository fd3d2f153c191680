#pragma once

// The one outbound HTTPS call to an AI provider, made only to an address that was checked
// and with time limits at every stage.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ai/address_check.hpp"
#include "ai/base_url.hpp"
#include "ai/provider_format.hpp"

namespace tavelo::ai {

struct OutboundSettings {
  OutboundAllowance allowance;  // tests only
  std::string extra_ca_file;    // tests only: the one certificate authority trusted instead
  std::chrono::seconds connect_timeout{10};
  std::chrono::seconds first_byte_timeout{45};
  std::chrono::seconds answer_timeout{85};
};

// Receives the body of a successful answer piece by piece; false stops reading.
using BodySink = std::function<bool(std::string_view)>;

// Resolves and checks the base URL's host, then POSTs `request` to the first checked address
// without looking the name up again. Answers nullopt once the whole body went to `sink` (or
// `sink` stopped it), else the failure for the client: "invalid_base_url" (400) for a host
// that is not public, 503 when the name does not resolve, "provider_redirect" for any
// redirect (never followed), the provider's mapped status, 504 for time-outs and 502 for a
// broken connection.
std::optional<ChatFailure> call_provider(const OutboundSettings& settings, const BaseUrl& url,
                                         const ProviderRequest& request, const BodySink& sink);

}  // namespace tavelo::ai
