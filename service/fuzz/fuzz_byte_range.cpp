// Range headers against a file whose size the first two bytes give: a part chosen always lies
// inside the file and is never the whole of it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "http/byte_range.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t file_size = data[0] * 256u + data[1];
  std::string_view header(reinterpret_cast<const char*>(data + 2), size - 2);
  auto choice = tavelo::http::choose_range(header, file_size);
  if (choice.kind == tavelo::http::RangeKind::part &&
      (choice.length == 0 || choice.first + choice.length > file_size ||
       choice.length == file_size)) {
    std::abort();
  }
  return 0;
}
