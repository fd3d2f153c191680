/*
 * Builds the comma-separated parameter marks; a count of zero gives "".
 */
#include "db/id_lists.hpp"

namespace tavelo::db {

std::string placeholders(std::size_t count) {
  std::string marks;
  for (std::size_t i = 0; i < count; ++i) marks += i == 0 ? "?" : ", ?";
  return marks;
}

}  // namespace tavelo::db
