#pragma once

#include <string>
#include <string_view>

namespace tavelo {

// `value` as a query parameter's name or value: letters, digits and - _ . ! ~ * ' ( ) stay,
// every other byte becomes %XX (upper-case hex), as cpp-httplib writes its own queries.
std::string query_escape(std::string_view value);

}  // namespace tavelo
