/*
 * Decompresses a Brotli stream in one call into a buffer of the expected size.
 */
#include "assets/brotli_decode.hpp"

#include <brotli/decode.h>

#include <cstdint>

namespace tavelo::assets {

std::optional<std::string> brotli_decode(std::string_view compressed,
                                         std::size_t decompressed_size) {
  std::string out(decompressed_size, '\0');
  // Holds the buffer's capacity going in and the bytes written coming out; a shorter result is
  // therefore caught by the size check below, a longer one by the decoder's failure.
  std::size_t out_size = out.size();
  const auto result = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &out_size,
      reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || out_size != decompressed_size) {
    return std::nullopt;
  }
  return out;
}

}  // namespace tavelo::assets
