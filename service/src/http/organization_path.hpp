#pragma once

namespace tavelo::http {

// Store ids in paths are UUID texts; anything else is not a store path (so that
// "/organizations/active" never reads as a store id).
constexpr const char* kOrganizationIdPattern =
    "([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})";

}  // namespace tavelo::http
