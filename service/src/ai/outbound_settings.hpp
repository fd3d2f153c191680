#pragma once

#include <expected>
#include <string>

#include "ai/provider_client.hpp"
#include "settings.hpp"

namespace tavelo::ai {

// The provider call settings from the service's settings. The test allowance must name a
// loopback address with a port and needs its certificate, so that no setting can open the
// way to the service's own network.
std::expected<OutboundSettings, std::string> outbound_settings(const Settings& settings);

}  // namespace tavelo::ai
