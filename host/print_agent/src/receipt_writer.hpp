#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace tavelo::print_agent {

enum class Link { warm, cold };

// Paces a receipt onto the printer: 64-byte chunks, 8 ms after each, drain, then a pause
// (120 ms warm, 250 ms cold). A cold link first gets 64 zero bytes to settle on.
// On a failed write the message is the one shown to the user.
std::expected<void, std::string> write_receipt(int device, std::span<const std::uint8_t> data,
                                               Link link);

}  // namespace tavelo::print_agent
