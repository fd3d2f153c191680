#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::assets {

// Decompresses one complete Brotli stream whose decompressed size is known; nothing when
// the stream is corrupt or does not decode to exactly that size.
std::optional<std::string> brotli_decode(std::string_view compressed,
                                         std::size_t decompressed_size);

}  // namespace tavelo::assets
